#include "mods/format/CellSplitter.h"

#include <string_view>

#include "platform/regex/Regex.h"

namespace mods {

namespace {

bool scannable(const std::string& delimiter) {
  return delimiter.size() == 1 && static_cast<unsigned char>(delimiter[0]) < 0x80 &&
         std::string_view("\\^$.|?*+()[]{}").find(delimiter[0]) == std::string_view::npos;
}

}  // namespace

CellSplitter::CellSplitter(const std::string& delimiter) : delimiter_(delimiter), scanned_(scannable(delimiter)) {
  if (!scanned_) pattern_ = std::make_unique<platform::Regex>(patternFor(delimiter), "gm");
}

CellSplitter::~CellSplitter() = default;

std::vector<std::string> CellSplitter::split(const std::string& line) const {
  return scanned_ ? scan(line, delimiter_[0]) : splitByPattern(line, *pattern_);
}

std::string CellSplitter::patternFor(const std::string& delimiter) {
  if (delimiter == ",") return R"(,(?=(?:[^\x22]*\x22[^\x22]*\x22)*(?![^\x22]*\x22)))";
  return delimiter + R"((?=(?:[^"]*"[^"]*")*(?![^"]*")))";
}

std::vector<std::string> CellSplitter::scan(const std::string& line, char delimiter) {
  // evenAfter[i]: an even number of quote characters follows byte i.
  std::vector<uint8_t> evenAfter(line.size() + 1, 1);
  bool even = true;
  for (size_t i = line.size(); i-- > 0;) {
    evenAfter[i] = even;
    if (line[i] == '"') even = !even;
  }
  std::vector<std::string> cells;
  size_t from = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != delimiter || !evenAfter[i]) continue;
    cells.push_back(line.substr(from, i - from));
    from = i + 1;
  }
  cells.push_back(line.substr(from));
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
