/*
 * Turns delimited text into a header and rows by one of three routes. parse runs through getRows,
 * getCells and processCells with a splitter that respects quotes, while parseSimple and TSV::parse
 * cut at plain commas or tabs. The splitter is made at the first getCells call and then kept, so a
 * CSV object takes one line in its life as the header line to trim.
 */
#include "mods/format/CSV.h"

#include "mods/format/CSVParseFormat.h"
#include "mods/util/Util.h"
#include "runtime/Utf8.h"

namespace mods {

namespace {

// The cell without its first and last code point (empty when it has fewer
// than three), cut in place.
void dropFirstAndLast(std::string& cell) {
  // Offsets are in bytes, count is in code points. For "ab" with its quotes, count ends at 4,
  // firstEnd at 1 and lastStart at 3, which leaves ab.
  size_t count = 0, firstEnd = 0, lastStart = 0;
  for (size_t pos = 0; pos < cell.size(); ++count) {
    lastStart = pos;
    if (static_cast<unsigned char>(cell[pos]) < 0x80) ++pos;
    else rt::utf8::decode(cell, pos);
    if (count == 0) firstEnd = pos;
  }
  if (count < 3) {
    cell.clear();
    return;
  }
  // The tail is cut first, because erasing the front would shift lastStart.
  cell.erase(lastStart);
  cell.erase(0, firstEnd);
}

}  // namespace

std::unique_ptr<CSV> CSV::parse(const std::string& input, const std::string& delimiter, bool quoted) {
  auto csv = std::make_unique<CSV>();
  csv->_parse(input, delimiter, quoted);
  return csv;
}

std::unique_ptr<CSV> CSV::parseSimple(const std::string& input) {
  auto csv = std::make_unique<CSV>();
  std::vector<std::string> lines = splitLines(input);
  csv->fields = Util::uSplit(lines.front(), ",");
  for (size_t i = 1; i < lines.size(); ++i) csv->grid.push_back(Util::uSplit(lines[i], ","));
  return csv;
}

std::unique_ptr<CSV> CSV::parseWithFormat(const std::string& input, const CSVParseFormat& format) {
  if (format.isSimpleMode()) return parseSimple(input);
  return parse(input, format.delimeter, format.quotedCells);
}

void CSV::_parse(const std::string& input, const std::string& delimiter, bool quoted) {
  _delimeter = delimiter;
  _quoted = quoted;
  // An empty text gives a table with neither header nor rows.
  if (input.empty()) return;
  processRows(getRows(input));
}

std::vector<std::string> CSV::splitLines(const std::string& input) {
  return Util::uSplit(input, input.find("\r\n") != std::string::npos ? "\r\n" : "\n");
}

std::vector<std::string> CSV::getRows(const std::string& input) const { return splitLines(input); }

std::vector<std::string> CSV::getCells(const std::string& line) {
  if (!_rgx) {
    // Only the header line loses one trailing delimiter.
    std::string first = line;
    // With a comma, the header a,b, is cut to a,b and gets no empty third field. A delimiter of
    // several characters is left in place.
    if (Util::uLength(_delimeter) == 1 && first.ends_with(_delimeter)) first.resize(first.size() - _delimeter.size());
    _rgx = std::make_unique<CellSplitter>(_delimeter);
    return _rgx->split(first);
  }
  return _rgx->split(line);
}

void CSV::processRows(const std::vector<std::string>& rows) {
  grid.reserve(grid.size() + rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    std::vector<std::string> cells = getCells(rows[i]);
    processCells(cells, int32_t(i));
  }
}

void CSV::processCells(std::vector<std::string>& cells, int32_t row) {
  Row out;
  out.reserve(cells.size());
  for (std::string& cell : cells) {
    if (_quoted) dropFirstAndLast(cell);
    out.push_back(std::move(cell));
  }
  // Row 0 is added to the end of fields, so a second text read into the same object extends the
  // header. The cells were moved out, so the caller's vector ends up empty.
  if (row == 0)
    fields.insert(fields.end(), out.begin(), out.end());
  else
    grid.push_back(std::move(out));
  cells.clear();
}

void CSV::destroy() {
  grid.clear();
  fields.clear();
}

std::unique_ptr<TSV> TSV::parse(const std::string& input) {
  auto tsv = std::make_unique<TSV>();
  std::vector<std::string> lines = splitLines(input);
  tsv->fields = Util::uSplit(lines.front(), "\t");
  for (size_t i = 1; i < lines.size(); ++i) {
    // Trailing tabs are cut, so a row can have fewer cells than the header; readers have to check
    // its length.
    std::string line = lines[i];
    while (!line.empty() && line.back() == '\t') line.pop_back();
    tsv->grid.push_back(Util::uSplit(line, "\t"));
  }
  return tsv;
}

}  // namespace mods
