// Rewriting a loaded map: auto-tiling by the neighbours, the custom remap and
// the random variation.
#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxBaseTilemap.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"

namespace gx {

// Empty until bootStatics has run; autoTileFull then takes the offset as 0.
GxBaseTilemap::Cells GxBaseTilemap::offsetAutoTile;

namespace {
// The masks FULL auto-tiling can give, ascending: a diagonal counts only with
// both sides next to it solid, which leaves 47 of the 256.
bool possibleMask(int32_t m) {
  // The bits run clockwise from up: 1 up, 2 up right, 4 right, 8 down right, 16 down, 32 down
  // left, 64 left, 128 up left. autoTileFull must add the same numbers.
  const bool up = m & 1, right = m & 4, down = m & 16, left = m & 64;
  return (!(m & 2) || (up && right)) && (!(m & 8) || (right && down)) && (!(m & 32) || (down && left)) &&
         (!(m & 128) || (left && up));
}
}  // namespace

// Closes the gaps between possible masks. The first ones are 0, 1, 4, 5 and 7, so mask 5 is the
// fourth and gets 5 + 1 - 4 = 2.
void GxBaseTilemap::bootStatics() {
  offsetAutoTile.assign(256, 0);
  int32_t tile = 0;
  for (int32_t m = 0; m < 256; ++m)
    if (possibleMask(m)) offsetAutoTile[size_t(m)] = m + 1 - ++tile;
}

// Works in place, which is sound because tiling never turns a solid cell into 0 or an open one
// into a solid one: neighbours already rewritten still test the same.
void GxBaseTilemap::applyAutoTile() {
  if (auto_ == GxTilemapAutoTiling::OFF) return;
  for (int32_t i = 0; i < totalTiles; ++i) autoTile(i);
}

// Replaces a solid cell by 1 plus the sum of its solid sides: 1 up, 2 right, 4 down, 8 left. With
// only up and right solid it becomes 4. Open cells stay 0.
void GxBaseTilemap::autoTile(int32_t index) {
  if (!inData(index) || cellAt(index) == 0) return;
  if (auto_ == GxTilemapAutoTiling::FULL) {
    autoTileFull(index);
    return;
  }
  const int32_t w = widthInTiles;
  const int64_t i = index;
  int32_t& cell = (*_data)[size_t(index)];
  cell = 0;
  const int32_t column = rt::imod(index, w);
  // Beyond the edge of the map counts as solid, here and for the other three sides.
  if (i - w < 0 || cellAt(i - w) > 0) cell += 1;
  if (column >= w - 1 || cellAt(i + 1) > 0) cell += 2;
  if (i + w >= totalTiles || cellAt(i + w) > 0) cell += 4;
  if (column <= 0 || cellAt(i - 1) > 0) cell += 8;
  // The tests run in turn and the last match wins: with down left and up right both open, 1 is
  // overwritten by 4 and the cell ends as 5.
  if (auto_ == GxTilemapAutoTiling::ALT && cell == 15) {
    // Walled on all four sides: an open diagonal picks an inner corner.
    if (column > 0 && i + w < totalTiles && cellAt(i + w - 1) <= 0) cell = 1;
    if (column > 0 && i - w >= 0 && cellAt(i - w - 1) <= 0) cell = 2;
    if (column < w - 1 && i - w >= 0 && cellAt(i - w + 1) <= 0) cell = 4;
    if (column < w - 1 && i + w < totalTiles && cellAt(i + w + 1) <= 0) cell = 8;
  }
  // Keeps a solid cell with no solid side from becoming 0, which would mean open.
  cell += 1;
}

void GxBaseTilemap::autoTileFull(int32_t index) {
  if (!inData(index)) return;
  const int32_t w = widthInTiles;
  const int64_t i = index;
  (*_data)[size_t(index)] = 0;
  const int32_t column = rt::imod(index, w);
  // The edge flags come first in each test below, so a neighbour off the map is solid and the
  // wrapped cell of another row is not read.
  const bool top = i - w < 0, rightEdge = column >= w - 1, bottom = i + w >= totalTiles, leftEdge = column <= 0;
  const bool up = top || cellAt(i - w) > 0;
  const bool upRight = top || rightEdge || cellAt(i - w + 1) > 0;
  const bool right = rightEdge || cellAt(i + 1) > 0;
  const bool downRight = rightEdge || bottom || cellAt(i + w + 1) > 0;
  const bool down = bottom || cellAt(i + w) > 0;
  const bool downLeft = bottom || leftEdge || cellAt(i + w - 1) > 0;
  const bool left = leftEdge || cellAt(i - 1) > 0;
  const bool upLeft = leftEdge || top || cellAt(i - w - 1) > 0;
  int32_t mask = 0;
  if (up) mask += 1;
  if (upRight && up && right) mask += 2;
  if (right) mask += 4;
  if (downRight && right && down) mask += 8;
  if (down) mask += 16;
  if (downLeft && down && left) mask += 32;
  if (left) mask += 64;
  if (upLeft && left && up) mask += 128;
  // Turns the mask into its position among the possible ones: up and right solid with an open
  // corner between them give mask 5, offset 2 and tile 5 - 2 + 1 = 4.
  const int32_t offset = size_t(mask) < offsetAutoTile.size() ? offsetAutoTile[size_t(mask)] : 0;
  (*_data)[size_t(index)] = mask - offset + 1;
}

// Each cell is looked up once, so replacements do not chain: with the table 0, 2, 3 a 1 becomes 2
// and stays 2. Values past the end of the table are kept.
void GxBaseTilemap::applyCustomRemap() {
  if (!customTileRemap || !_data) return;
  const Cells& remap = *customTileRemap;
  for (int32_t i = 0; i < totalTiles && size_t(i) < _data->size(); ++i) {
    int32_t& cell = (*_data)[size_t(i)];
    if (cell >= 0 && size_t(cell) < remap.size()) cell = remap[size_t(cell)];
  }
}

// Matches are made against the old value, so a replacement is not replaced again. If a value is
// listed twice, each match draws and the last one counts.
void GxBaseTilemap::randomizeIndices() {
  if (!_randomIndices || !_data) return;
  auto draw = [this] {
    if (_randomLambda) return rt::call(rt::Value(_randomLambda), {}).asNumber();
    return GxG::random->float_();
  };
  const Cells& indices = *_randomIndices;
  for (int32_t i = 0; i < totalTiles && size_t(i) < _data->size(); ++i) {
    const int32_t old = (*_data)[size_t(i)];
    int32_t replacement = old;
    for (size_t j = 0; j < indices.size(); ++j) {
      if (old != indices[j]) continue;
      // A position with no list chooses from nothing: 0.
      const Cells* choices = _randomChoices && j < _randomChoices->size() ? &(*_randomChoices)[j] : nullptr;
      const double size = choices ? double(choices->size()) : 0;
      // With three choices a draw of 0.5 gives 1.5, cut to 1, the second choice. A draw of 1 or
      // more falls past the list and gives 0.
      const int32_t k = rt::toInt32(draw() * size);
      replacement = choices && k >= 0 && size_t(k) < choices->size() ? (*choices)[size_t(k)] : 0;
    }
    (*_data)[size_t(i)] = replacement;
  }
}

void GxBaseTilemap::setCustomTileMappings(std::optional<Cells> mappings, std::optional<Cells> randomIndices,
                                          std::optional<std::vector<Cells>> randomChoices,
                                          rt::Ref<rt::Function> randomLambda) {
  customTileRemap = std::move(mappings);
  _randomIndices = std::move(randomIndices);
  _randomChoices = std::move(randomChoices);
  _randomLambda = std::move(randomLambda);
  // Only absent or empty choices are refused. A list shorter than the indices is accepted, and the
  // positions without choices give 0.
  if (_randomIndices && (!_randomChoices || _randomChoices->empty()))
    throw rt::Error(
        "You must provide valid 'randomChoices' if you wish to randomize tilemap indices, please read documentation "
        "of 'setCustomTileMappings' function.");
}

}  // namespace gx
