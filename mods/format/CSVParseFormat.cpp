/*
 * Merges and appends tables under the format's delimiter, quoting and header settings. merge
 * parses both texts, overwrites cells of base rows with the same first cell, and prints the whole
 * table anew, so the base's own line ends are not kept. append by headers leaves the base text as
 * written and adds lines whose cells are put in the base's column order. When parsing raises an
 * error, it is reported and the base comes back unchanged.
 */
#include "mods/format/CSVParseFormat.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

#include "mods/Modkit.h"
#include "mods/util/Util.h"

namespace mods {

namespace {

// CR LF when the text holds one anywhere, else LF (the grids' rule).
std::string gridLineEnd(const std::string& text) { return text.find("\r\n") != std::string::npos ? "\r\n" : "\n"; }

}  // namespace

std::string CSVParseFormat::printGrid(const CSV& grid, const std::string& delimiter, bool quoted) {
  std::string out = Util::uJoin(grid.fields, delimiter);
  if (out.find('\n') == std::string::npos) out += "\r\n";
  // Sized once: a large table would otherwise be copied at every growth.
  size_t size = out.size();
  // The last 2 pays for a line end and is counted per cell, so the estimate runs high. The cell
  // ab, quoted and with a comma, counts 2 + 1 + 2 + 2 = 7 bytes.
  for (const CSV::Row& row : grid.grid)
    for (const std::string& cell : row) size += cell.size() + delimiter.size() + (quoted ? 2 : 0) + 2;
  out.reserve(size);
  for (size_t r = 0; r < grid.grid.size(); ++r) {
    const CSV::Row& row = grid.grid[r];
    for (size_t c = 0; c < row.size(); ++c) {
      if (c) out += delimiter;
      if (quoted) out += '"';
      out += row[c];
      if (quoted) out += '"';
    }
    if (r + 1 < grid.grid.size()) out += "\r\n";
  }
  return out;
}

std::string CSVParseFormat::print(const CSV& grid) const { return printGrid(grid, delimeter, quotedCells); }

void CSVParseFormat::mergeRows(CSV& base, const CSV& merge) {
  // The base rows by key, so that a merge as long as the base stays linear.
  // A merge row writes its own key over the same key, so the index holds.
  std::unordered_map<std::string_view, std::vector<size_t>> rowsByKey;
  for (size_t r = 0; r < base.grid.size(); ++r)
    if (!base.grid[r].empty()) rowsByKey[base.grid[r].front()].push_back(r);
  for (const CSV::Row& mergeRow : merge.grid) {
    if (mergeRow.empty() || mergeRow.front().empty()) continue;
    const auto found = rowsByKey.find(mergeRow.front());
    // A key the base lacks is dropped; merging does not add rows.
    if (found == rowsByKey.end()) continue;
    // Base rows sharing a key all receive the cells. If the merge table repeats a key, its later
    // row wins.
    for (size_t r : found->second) {
      CSV::Row& row = base.grid[r];
      // Starts after the key cell, since the string_view keys point into it and would not survive
      // a change there. Cells past the base row's width are dropped: 7,a,b merged with 7,x,y,z
      // gives 7,x,y.
      for (size_t k = 1; k < mergeRow.size() && k < row.size(); ++k) row[k] = mergeRow[k];
    }
  }
}

std::string CSVParseFormat::merge(const std::string& base, const std::string& inserted, const std::string& id) {
  std::unique_ptr<CSV> into, from;
  try {
    into = CSV::parseWithFormat(base, *this);
    from = CSV::parseWithFormat(inserted, *this);
  } catch (const std::exception& e) {
    Modkit::error("merge_error", "CSV Merge error (" + id + ") : " + e.what());
    return base;
  }
  mergeRows(*into, *from);
  return print(*into);
}

std::string CSVParseFormat::append(const std::string& base, const std::string& inserted, const std::string& id) {
  return lookForHeaders ? appendByHeaders(base, inserted, id) : Util::appendCSVOrTSV(base, inserted);
}

std::string CSVParseFormat::appendByHeaders(const std::string& base, const std::string& inserted,
                                            const std::string& id) const {
  const std::string baseEnd = gridLineEnd(base);
  std::string insert = inserted;
  const std::string insertEnd = gridLineEnd(insert);
  // One line end is cut, or the split would yield an empty last row and append a line of blank
  // cells.
  if (insert.ends_with(insertEnd)) insert.resize(insert.size() - insertEnd.size());
  std::unique_ptr<CSV> into, from;
  try {
    into = CSV::parseWithFormat(base, *this);
    from = CSV::parseWithFormat(insert, *this);
  } catch (const std::exception& e) {
    Modkit::error("append_error", "CSV Append error (" + id + ") : " + e.what());
    return base;
  }
  std::string out = base;
  // Each new line is written with its line end in front, so the base's last one is taken off here
  // and put back after the rows. Otherwise a blank line would stand between them.
  const bool endedWithLine = out.ends_with(baseEnd);
  if (endedWithLine) out.resize(out.size() - baseEnd.size());

  const std::vector<std::string>& want = into->fields;
  const std::vector<std::string>& have = from->fields;
  const size_t found = size_t(std::count_if(want.begin(), want.end(), [&](const std::string& f) {
    return std::find(have.begin(), have.end(), f) != have.end();
  }));
  // Integer division sets the limit: of 5 expected fields, 1 found is reported and 2 are not. The
  // append goes on either way.
  if (found < want.size() / 2)
    Modkit::error("append_error", "Mod file(" + id + ") is missing most or all of the expected header fields", "init");

  std::vector<std::string> missing;
  for (const CSV::Row& row : from->grid) {
    std::vector<std::string> cells;
    // Walks the base's header, so inserted columns may come in another order and unknown ones are
    // ignored. For base fields id,name,hp, an insert with header hp,id and row 9,4 gives 4,,9.
    for (const std::string& field : want) {
      const auto at = std::find(have.begin(), have.end(), field);
      if (at == have.end()) {
        // Each field is noted once, so the warnings below come per field and not per row.
        if (std::find(missing.begin(), missing.end(), field) == missing.end()) missing.push_back(field);
        cells.emplace_back();
        continue;
      }
      const size_t k = size_t(at - have.begin());
      // A row shorter than its own header gives empty cells instead of a read past its end.
      cells.push_back(k < row.size() ? row[k] : std::string());
    }
    out += baseEnd + Util::uJoin(cells, delimeter);
  }
  if (endedWithLine) out += baseEnd;
  for (const std::string& field : missing)
    Modkit::warning("append_error",
                    "Mod file(" + id + ") missing expected field \"" + field + "\", values will default to empty string.",
                    "init");
  return out;
}

GX_DEFINE_CLASS(CSVParseFormat, "modkit.parse.CSVParseFormat") {
  c.field("delimeter", &CSVParseFormat::delimeter)
      .field("quotedCells", &CSVParseFormat::quotedCells)
      .field("lookForHeaders", &CSVParseFormat::lookForHeaders);
}

}  // namespace mods
