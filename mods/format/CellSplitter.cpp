#include "mods/format/CellSplitter.h"

#include <algorithm>
#include <string_view>

#include "platform/regex/Regex.h"
#include "runtime/Utf8.h"

namespace mods {

namespace {

bool plainInPatterns(unsigned char c) {
  return c >= 0x80 || std::string_view("\\^$.|?*+()[]{}").find(char(c)) == std::string_view::npos;
}

bool validUtf8(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (static_cast<unsigned char>(text[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const size_t at = pos;
    rt::utf8::decode(text, pos);
    // Only a byte that starts no character is passed over alone.
    if (pos == at + 1) return false;
  }
  return true;
}

CellSplitter::Road roadFor(const std::string& delimiter) {
  if (delimiter.empty() || !std::all_of(delimiter.begin(), delimiter.end(), plainInPatterns) || !validUtf8(delimiter))
    return CellSplitter::Road::Pattern;
  if (delimiter.size() == 1) return CellSplitter::Road::Scanner;
  return CellSplitter::Road::ScannerOnValidText;
}

}  // namespace

CellSplitter::CellSplitter(const std::string& delimiter) : delimiter_(delimiter), road_(roadFor(delimiter)) {
  if (road_ != Road::Scanner) pattern_ = std::make_unique<platform::Regex>(patternFor(delimiter), "gm");
}

CellSplitter::~CellSplitter() = default;

std::vector<std::string> CellSplitter::split(const std::string& line) const {
  // The pattern's character classes never match a byte that is not UTF-8,
  // so its quote count stops there: such a line keeps the pattern's reading.
  if (road_ == Road::Scanner || (road_ == Road::ScannerOnValidText && validUtf8(line))) return scan(line, delimiter_);
  return splitByPattern(line, *pattern_);
}

std::string CellSplitter::patternFor(const std::string& delimiter) {
  if (delimiter == ",") return R"(,(?=(?:[^\x22]*\x22[^\x22]*\x22)*(?![^\x22]*\x22)))";
  return delimiter + R"((?=(?:[^"]*"[^"]*")*(?![^"]*")))";
}

std::vector<std::string> CellSplitter::scan(const std::string& line, char delimiter) {
  return scan(line, std::string_view(&delimiter, 1));
}

std::vector<std::string> CellSplitter::scan(const std::string& line, std::string_view delimiter) {
  // A delimiter at p splits when the quotes from p + d on are even in number:
  // all the line's quotes less the `upTo` ones before p + d.
  const size_t n = line.size(), d = delimiter.size();
  const size_t total = size_t(std::count(line.begin(), line.end(), '"'));
  size_t upTo = size_t(std::count(line.begin(), line.begin() + std::min(d, n), '"'));
  auto step = [&](size_t& p) {
    ++p;
    if (p + d - 1 < n && line[p + d - 1] == '"') ++upTo;
  };
  std::vector<std::string> cells;
  size_t from = 0;
  for (size_t p = 0; p + d <= n;) {
    if ((total - upTo) % 2 || line[p] != delimiter[0] || line.compare(p, d, delimiter) != 0) {
      step(p);
      continue;
    }
    cells.emplace_back(line, from, p - from);
    from = p + d;
    while (p < from) step(p);
  }
  cells.emplace_back(line, from);
  return cells;
}

std::vector<std::string> CellSplitter::splitByPattern(const std::string& line, const platform::Regex& pattern) {
  std::vector<std::string> cells;
  size_t from = 0, searchAt = 0;
  while (searchAt <= line.size()) {
    std::optional<platform::RegexMatch> m = pattern.match(line, searchAt);
    if (!m) break;
    if (m->end() == m->start()) {
      // An empty match splits between characters; never at the very end.
      if (m->start() >= line.size()) break;
      if (m->start() > from) {
        cells.push_back(line.substr(from, m->start() - from));
        from = m->start();
      }
      searchAt = m->start() + 1;
      while (searchAt < line.size() && (static_cast<unsigned char>(line[searchAt]) & 0xC0) == 0x80) ++searchAt;
      continue;
    }
    cells.push_back(line.substr(from, m->start() - from));
    from = searchAt = m->end();
  }
  cells.push_back(line.substr(from));
  return cells;
}

}  // namespace mods
