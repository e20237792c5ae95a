#pragma once
// XML assets: appends join the two documents' contents inside one <data>
// wrapper; merges go through XMLMerge. A text that does not parse, a merge
// that fails, or an appended text that would not parse whole (or holds a
// document type declaration) raises (the merge and append step reports it
// and keeps the text it had).
#include <memory>
#include <optional>
#include <vector>

#include "mods/format/BaseParseFormat.h"
#include "platform/xml/XmlDocument.h"

namespace mods {

class XMLParseFormat : public BaseParseFormat {
  GX_CLASS(XMLParseFormat, BaseParseFormat)
 public:
  void construct() { construct(false, std::nullopt, std::nullopt); }
  void construct(bool prettyPrint0, std::optional<std::vector<std::string>> headers,
                 std::optional<std::vector<std::string>> footers) {
    format = TextFileFormat::XML;
    prettyPrint = prettyPrint0;
    stripHeaders = headers ? std::move(headers) : std::vector<std::string>();
    stripFooters = footers ? std::move(footers) : std::vector<std::string>();
  }

  static std::unique_ptr<platform::XmlDocument> parse(const std::string& text) {
    return platform::XmlDocument::parse(text);
  }
  std::string print(const platform::XmlDocument& document) const { return document.print(prettyPrint); }
  std::string append(const std::string& base, const std::string& inserted, const std::string& id) override;
  std::string merge(const std::string& base, const std::string& inserted, const std::string& id) override;

 private:
  bool prettyPrint = false;
  std::optional<std::vector<std::string>> stripHeaders;
  std::optional<std::vector<std::string>> stripFooters;
};

}  // namespace mods
