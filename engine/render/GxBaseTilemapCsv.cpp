// The text map: rows split at line breaks (with the blanks around them),
// cells split at commas and read as integers.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/render/GxBaseTilemap.h"
#include "platform/assets/Assets.h"
#include "runtime/Error.h"

namespace gx {

namespace {

bool isSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// The rows between line breaks ("\r\n", "\r" or "\n"), each break taking the
// spaces and tabs on both of its sides; empty rows are dropped.
std::vector<std::string_view> splitRows(std::string_view text) {
  std::vector<std::string_view> rows;
  size_t start = 0;
  bool afterBreak = false;
  for (size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    if (!end && text[i] != '\r' && text[i] != '\n') continue;
    std::string_view row = text.substr(start, i - start);
    if (afterBreak)
      while (!row.empty() && isSpaceOrTab(row.front())) row.remove_prefix(1);
    if (!end)
      while (!row.empty() && isSpaceOrTab(row.back())) row.remove_suffix(1);
    if (!row.empty()) rows.push_back(row);
    if (end) break;
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
    afterBreak = true;
  }
  return rows;
}

std::vector<std::string_view> splitCells(std::string_view row) {
  std::vector<std::string_view> cells;
  for (size_t start = 0;;) {
    const size_t comma = row.find(',', start);
    cells.push_back(row.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) return cells;
    start = comma + 1;
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "0x"/"0X" first: hexadecimal as an unsigned 32-bit pattern (held at
// 0xFFFFFFFF); else decimal after leading white space, saturating at the
// int32 limits. Reading stops at the first other character; a decimal cell
// with no digits does not read.
std::optional<int32_t> readTilemapCell(std::string_view cell) {
  if (cell.size() >= 2 && cell[0] == '0' && (cell[1] == 'x' || cell[1] == 'X')) {
    uint64_t value = 0;
    for (size_t i = 2; i < cell.size() && hexDigit(cell[i]) >= 0; ++i)
      value = std::min<uint64_t>(value * 16 + uint64_t(hexDigit(cell[i])), 0xFFFFFFFFull);
    return int32_t(uint32_t(value));
  }
  size_t i = 0;
  while (i < cell.size() && isWhiteSpace(cell[i])) ++i;
  bool negative = false;
  if (i < cell.size() && (cell[i] == '+' || cell[i] == '-')) negative = cell[i++] == '-';
  int64_t value = 0;
  bool digits = false;
  for (; i < cell.size() && cell[i] >= '0' && cell[i] <= '9'; ++i) {
    digits = true;
    value = std::min<int64_t>(value * 10 + (cell[i] - '0'), int64_t(1) << 31);
  }
  if (!digits) return std::nullopt;
  if (negative) return int32_t(-value);
  return int32_t(std::min<int64_t>(value, INT32_MAX));
}

}  // namespace

rt::Ref<GxBaseTilemap> GxBaseTilemap::loadMapFromCSV(std::string mapData, const rt::Value& tileGraphic,
                                                     int32_t tileWidth, int32_t tileHeight,
                                                     std::optional<GxTilemapAutoTiling> mode, int32_t startingIndex,
                                                     int32_t drawIndex, int32_t collideIndex) {
  if (platform::Assets::exists(mapData)) mapData = platform::Assets::getText(mapData).value_or("");
  _data.emplace();
  const std::vector<std::string_view> rows = splitRows(mapData);
  heightInTiles = int32_t(rows.size());
  widthInTiles = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    std::string_view row = rows[r];
    if (row.back() == ',') row.remove_suffix(1);
    const std::vector<std::string_view> cells = splitCells(row);
    if (widthInTiles == 0) widthInTiles = int32_t(cells.size());
    for (int32_t c = 0; c < widthInTiles; ++c) {
      std::optional<int32_t> value;
      if (size_t(c) < cells.size()) value = readTilemapCell(cells[size_t(c)]);
      if (!value)
        throw rt::Error("String in row " + std::to_string(r) + ", column " + std::to_string(c) +
                        " is not a valid integer: \"" +
                        (size_t(c) < cells.size() ? std::string(cells[size_t(c)]) : std::string("null")) + "\"");
      _data->push_back(*value);
    }
  }
  return loadMapHelper(tileGraphic, tileWidth, tileHeight, mode, startingIndex, drawIndex, collideIndex);
}

}  // namespace gx
