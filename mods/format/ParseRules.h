#pragma once
// The table from a file id (without "assets/") or a lower-case extension to
// the text format that merges and appends it. The merge and append step asks
// for the file id first, so a file's own rule beats its extension's.
#include <map>
#include <memory>
#include <string>

#include "mods/format/BaseParseFormat.h"
#include "runtime/Ref.h"

namespace mods {

class ParseRules {
 public:
  // Stores a new format of that kind under the key.
  void addType(const std::string& key, TextFileFormat type);
  rt::Ref<BaseParseFormat> get(const std::string& key) const;
  void addFormat(const std::string& key, const rt::Ref<BaseParseFormat>& format);
  void addFile(const std::string& key, const rt::Ref<BaseParseFormat>& format);

  // A new table of csv, tsv, xml, json and txt, each with its own format.
  static std::shared_ptr<ParseRules> getDefault();

 private:
  std::map<std::string, rt::Ref<BaseParseFormat>> formats_;
};

}  // namespace mods
