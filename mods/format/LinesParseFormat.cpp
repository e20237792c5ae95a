/*
 * Treats a text as a list of lines, split by the configured line ending and joined again with the
 * one getEndl gives. The merge parses both texts, swaps matching base lines for the merge text's
 * lines and prints the result, while the append joins the raw texts.
 */
#include "mods/format/LinesParseFormat.h"

#include "mods/util/Util.h"

namespace mods {

std::vector<std::string> LinesParseFormat::parse(const std::string& text) const {
  if (text.empty()) return {};
  switch (endline) {
    case EndLineType::LF: return Util::uSplit(text, "\n");
    case EndLineType::CR: return Util::uSplit(text, "\r");
    case EndLineType::CRLF: return Util::uSplit(text, "\r\n");
    case EndLineType::ANY: return Util::uSplit(Util::uSplitReplace(text, "\n", "\r"), "\r");
  }
  return {};
}

std::string LinesParseFormat::append(const std::string& base, const std::string& inserted, const std::string&) {
  return base + getEndl() + inserted;
}

std::string LinesParseFormat::merge(const std::string& base, const std::string& inserted, const std::string&) {
  if (inserted.empty()) return base;
  const std::vector<std::string> lines = parse(base);
  if (lines.empty()) return base;
  const std::vector<std::string> insert = parse(inserted);
  // A key with no lines after it changes nothing, so a merge cannot be used to delete lines.
  if (insert.size() < 2) return base;
  const std::string& key = insert.front();
  std::vector<std::string> out;
  for (const std::string& line : lines) {
    // Every matching line gets the full replacement: key "a" with lines x and y turns a1, b, a2
    // into x, y, b, x, y.
    if (line.starts_with(key))
      out.insert(out.end(), insert.begin() + 1, insert.end());
    else
      out.push_back(line);
  }
  return print(out);
}

std::string LinesParseFormat::print(const std::vector<std::string>& lines) const { return Util::uJoin(lines, getEndl()); }

std::string LinesParseFormat::getEndl() const {
  switch (endline) {
    case EndLineType::CR: return "\r";
    case EndLineType::CRLF: return "\r\n";
    default: return "\n";
  }
}

GX_DEFINE_CLASS(LinesParseFormat, "modkit.parse.LinesParseFormat") {}

}  // namespace mods
