#pragma once
// Plain text: appends keep the base's line ending at the seam; merging is
// not supported (a warning, the base unchanged).
#include "mods/format/BaseParseFormat.h"

namespace mods {

class PlainTextParseFormat : public BaseParseFormat {
  GX_CLASS(PlainTextParseFormat, BaseParseFormat)
 public:
  void construct() { format = TextFileFormat::PLAINTEXT; }

  std::string parse(const std::string& text) const { return text; }
  std::string append(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string merge(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string print(const std::string& text) const { return text; }
};

}  // namespace mods
