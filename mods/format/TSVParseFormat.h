#pragma once
// Tab-separated tables: merged like the CSV format (failures go to the
// caller), appended by Util::appendCSVOrTSV.
#include "mods/format/BaseParseFormat.h"
#include "mods/format/CSV.h"

namespace mods {

class TSVParseFormat : public BaseParseFormat {
  GX_CLASS(TSVParseFormat, BaseParseFormat)
 public:
  void construct() { format = TextFileFormat::TSV; }

  std::unique_ptr<TSV> parse(const std::string& text) const { return TSV::parse(text); }
  std::string print(const CSV& grid) const;
  std::string merge(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string append(const std::string& base, const std::string& inserted, const std::string& id) override;
};

}  // namespace mods
