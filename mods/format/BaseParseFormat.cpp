#include "mods/format/BaseParseFormat.h"

GX_DEFINE_CONSTANT_ENUM(mods::TextFileFormat, "modkit.parse.TextFileFormat", "PLAINTEXT", "LINES", "CSV", "TSV",
                        "XML", "JSON")
GX_DEFINE_CONSTANT_ENUM(mods::EndLineType, "modkit.parse.EndLineType", "LF", "CR", "CRLF", "ANY")

namespace mods {

// A format that knows no rule of its own leaves the text as it was.
std::string BaseParseFormat::append(const std::string& base, const std::string&, const std::string&) { return base; }
std::string BaseParseFormat::merge(const std::string& base, const std::string&, const std::string&) { return base; }

GX_DEFINE_CLASS(BaseParseFormat, "modkit.parse.BaseParseFormat") {
  c.method("append", &BaseParseFormat::append).method("merge", &BaseParseFormat::merge);
}

}  // namespace mods
