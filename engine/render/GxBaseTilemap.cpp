/*
 * Loads a grid of tile values, rewrites it and then answers queries and edits on it. The array
 * loaders fill _data and the two sizes and end in loadMapHelper, which cleans, tiles, remaps and
 * varies the cells before it calls the hooks of the concrete tilemap. Later edits go through
 * setTileByIndex, which repeats only the tiling around the changed cell, not the remap or the
 * random step. Cells are stored row by row, so a cell's index is row * widthInTiles + column.
 */
#include "engine/render/GxBaseTilemap.h"

#include "engine/core/GxAssets.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxArrayUtil.h"
#include "engine/util/GxStringUtil.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"

namespace gx {

void GxBaseTilemap::initVars() {
  // The base runs first so that the kind set below is the one that stays.
  GxObject::initVars();
  gxType = KIND_TILEMAP;
}

void GxBaseTilemap::construct() {
  GxObject::construct();
  set_immovable(true);
  set_moves(false);
}

void GxBaseTilemap::destroy() {
  // From here on cellAt gives 0 for every index and getData gives none.
  _data.reset();
  GxObject::destroy();
}

// The cells are copied, so the rewriting in loadMapHelper leaves the caller's array as it was. The
// width times the height should equal the number of cells: nothing here compares them, and cells
// the data lacks read as 0.
rt::Ref<GxBaseTilemap> GxBaseTilemap::loadMapFromArray(const Cells& mapData, int32_t width, int32_t height,
                                                       const rt::Value& tileGraphic, int32_t tileWidth,
                                                       int32_t tileHeight, std::optional<GxTilemapAutoTiling> mode,
                                                       int32_t startingIndex, int32_t drawIndex,
                                                       int32_t collideIndex) {
  _data = mapData;
  widthInTiles = width;
  heightInTiles = height;
  return loadMapHelper(tileGraphic, tileWidth, tileHeight, mode, startingIndex, drawIndex, collideIndex);
}

// The width is taken from the first row alone, so the other rows must be just as long, or the
// cells after a shorter or longer one land in the wrong column.
rt::Ref<GxBaseTilemap> GxBaseTilemap::loadMapFrom2DArray(const std::vector<Cells>& mapData,
                                                         const rt::Value& tileGraphic, int32_t tileWidth,
                                                         int32_t tileHeight, std::optional<GxTilemapAutoTiling> mode,
                                                         int32_t startingIndex, int32_t drawIndex,
                                                         int32_t collideIndex) {
  // No rows: an empty 0 x 0 map.
  widthInTiles = mapData.empty() ? 0 : int32_t(mapData.front().size());
  heightInTiles = int32_t(mapData.size());
  _data = GxArrayUtil::flatten2DArray(mapData);
  return loadMapHelper(tileGraphic, tileWidth, tileHeight, mode, startingIndex, drawIndex, collideIndex);
}

rt::Ref<GxBaseTilemap> GxBaseTilemap::loadMapFromGraphic(const rt::Value& mapGraphic, bool invert, int32_t scale,
                                                         const rt::Ref<rt::Array>& colorMap,
                                                         const rt::Value& tileGraphic, int32_t tileWidth,
                                                         int32_t tileHeight, std::optional<GxTilemapAutoTiling> mode,
                                                         int32_t startingIndex, int32_t drawIndex,
                                                         int32_t collideIndex) {
  // The picture becomes text and then takes the path of the text loader, so this method sets no
  // cell or size itself.
  std::string text = GxStringUtil::bitmapToCSV(GxAssets::resolveBitmapData(mapGraphic), invert, scale, colorMap);
  return loadMapFromCSV(std::move(text), tileGraphic, tileWidth, tileHeight, mode, startingIndex, drawIndex,
                        collideIndex);
}

// The shared end of a load. The cells must be final before the graphics hooks run, because those
// hooks may read them.
rt::Ref<GxBaseTilemap> GxBaseTilemap::loadMapHelper(const rt::Value& tileGraphic, int32_t tileWidth,
                                                    int32_t tileHeight, std::optional<GxTilemapAutoTiling> mode,
                                                    int32_t startingIndex, int32_t drawIndex, int32_t collideIndex) {
  // A load without data goes on with an empty grid, which the loop and the size below need.
  if (!_data) _data.emplace();
  // Negative values become 0, the open cell: -1, 3, 0 turns into 0, 3, 0.
  for (int32_t& cell : *_data)
    if (cell < 0) cell = 0;
  totalTiles = int32_t(_data->size());
  auto_ = mode.value_or(GxTilemapAutoTiling::OFF);
  _startingIndex = startingIndex > 0 ? startingIndex : 0;
  // Auto-tiling writes 0 for open cells and 1 or more for solid ones, so all three indices given
  // by the caller are replaced by 1.
  if (auto_ != GxTilemapAutoTiling::OFF) {
    // Auto-tiled maps count their tiles from 1.
    _startingIndex = 1;
    drawIndex = 1;
    collideIndex = 1;
  }
  _drawIndex = drawIndex;
  _collideIndex = collideIndex;
  // The order matters: the remap looks up the values that tiling produced, and the random step
  // compares its indices with the remapped values. Tiling later would overwrite both results.
  applyAutoTile();
  applyCustomRemap();
  randomizeIndices();
  cacheGraphics(tileWidth, tileHeight, tileGraphic);
  postGraphicLoad();
  return rt::Ref<GxBaseTilemap>(this);
}

// Runs the concrete hooks in a fixed order, with updateMap last so that it can rely on the tile
// objects and the dimensions.
void GxBaseTilemap::postGraphicLoad() {
  initTileObjects();
  computeDimensions();
  updateMap();
}

int32_t GxBaseTilemap::tileCollisions(int32_t tileValue) const {
  if (tileValue < 0 || size_t(tileValue) >= _tileObjects.size() || !_tileObjects[size_t(tileValue)]) return 0;
  return _tileObjects[size_t(tileValue)]->allowCollisions;
}

// Scans the whole grid by its sizes, not by the length of the data. A 3 x 2 grid of 1, 0, 1, 0, 0,
// 1 gives 0, 2, 5 for value 1. The product is taken in 64 bits so that large sizes do not
// overflow.
std::optional<GxBaseTilemap::Cells> GxBaseTilemap::getTileInstances(int32_t tileValue) const {
  Cells found;
  const int64_t cells = int64_t(widthInTiles) * heightInTiles;
  for (int64_t i = 0; i < cells; ++i)
    if (cellAt(i) == tileValue) found.push_back(int32_t(i));
  if (found.empty()) return std::nullopt;
  return found;
}

std::optional<GxBaseTilemap::Cells> GxBaseTilemap::getData(bool simple) const {
  if (!_data || !simple) return _data;
  Cells solid(_data->size());
  // Any positive allowCollisions gives 1, not only ANY, so a tile that is solid on some sides
  // counts as solid here.
  for (size_t i = 0; i < solid.size(); ++i) solid[i] = tileCollisions((*_data)[i]) > 0 ? 1 : 0;
  return solid;
}

bool GxBaseTilemap::setTile(int32_t column, int32_t row, int32_t tileValue, bool updateGraphics) {
  // The column must be checked before the index is formed: with a width of 5, column 5 of row 1
  // would give index 10, which is column 0 of row 2.
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return false;
  return setTileByIndex(row * widthInTiles + column, tileValue, updateGraphics);
}

// Gives false, with nothing changed, when the index is outside the data. Without updateGraphics
// only the cell is written: no dirty mark, no tile update and no re-tiling, so the caller has to
// see to those.
bool GxBaseTilemap::setTileByIndex(int32_t index, int32_t tileValue, bool updateGraphics) {
  if (!inData(index)) return false;
  (*_data)[size_t(index)] = tileValue;
  if (!updateGraphics) return true;
  setDirty();
  if (auto_ == GxTilemapAutoTiling::OFF) {
    // The hook takes the tile value, not the index of the cell.
    updateTile((*_data)[size_t(index)]);
    return true;
  }
  // With auto-tiling the value just stored matters only as open or solid: 0 stays 0, while a
  // positive value is replaced by the number of its shape.
  retileAround(index);
  return true;
}

// A cell's shape depends on its neighbours, so changing one cell can change the eight around it.
// With a width of 10, index 25 is row 2, column 5, and the cells visited are 14 to 16, 24 to 26
// and 34 to 36.
void GxBaseTilemap::retileAround(int32_t index) {
  const int32_t w = widthInTiles;
  const int32_t row = index / w, column = rt::imod(index, w);
  for (int32_t r = row - 1; r <= row + 1; ++r)
    for (int32_t c = column - 1; c <= column + 1; ++c) {
      // Without the column test, a cell at the left edge would reach the end of the row above.
      if (r < 0 || r >= heightInTiles || c < 0 || c >= widthInTiles) continue;
      autoTile(r * w + c);
      updateTile(cellAt(int64_t(r) * w + c));
    }
}

// Sets the same properties on a run of tile values. The end is exclusive: value 3 with range 4
// covers 3 to 6 and needs at least 7 tile objects. The check comes before the loop, so a range
// that is too long changes no tile.
void GxBaseTilemap::setTileProperties(int32_t tileValue, int32_t allowCollisions, const rt::Value& callback,
                                      const rt::Value& callbackFilter, int32_t range) {
  if (range <= 0) range = 1;
  const int64_t end = int64_t(tileValue) + range;
  const int64_t count = int64_t(_tileObjects.size());
  if (end > count)
    throw rt::Error("Index " + std::to_string(end) + " exceeds the maximum tile index of " + std::to_string(count) +
                    ". Please verify the Tile (" + std::to_string(tileValue) + ") and Range (" +
                    std::to_string(range) + ") parameters.");
  // A negative start is cut to 0 but the end is not moved: value -1 with range 3 sets tiles 0 and
  // 1.
  for (int64_t t = tileValue < 0 ? 0 : tileValue; t < end; ++t) {
    const rt::Ref<GxObject>& tile = _tileObjects[size_t(t)];
    if (!tile) continue;
    tile->set_allowCollisions(allowCollisions);
    // Both fields are written by name, so these strings must match the field names of the concrete
    // tile class.
    rt::setField(rt::Value(tile), "callbackFunction", callback);
    rt::setField(rt::Value(tile), "filter", callbackFilter);
  }
}

// A rectangle passed in is overwritten and returned itself; otherwise one is taken from
// GxRect::get().
rt::Ref<GxRect> GxBaseTilemap::getBounds(rt::Ref<GxRect> bounds) {
  if (!bounds) bounds = GxRect::get();
  bounds->set(x, y, get_width(), get_height());
  return bounds;
}

namespace {
// Being noreturn, it lets the hooks below that have a return type end without a return statement.
[[noreturn]] void notImplemented(const char* operation) {
  throw rt::Error(std::string(operation) + " must be implemented");
}
}  // namespace

void GxBaseTilemap::updateTile(int32_t) { notImplemented("updateTile"); }
void GxBaseTilemap::cacheGraphics(int32_t, int32_t, const rt::Value&) { notImplemented("cacheGraphics"); }
void GxBaseTilemap::initTileObjects() { notImplemented("initTileObjects"); }
void GxBaseTilemap::updateMap() { notImplemented("updateMap"); }
void GxBaseTilemap::computeDimensions() { notImplemented("computeDimensions"); }
int32_t GxBaseTilemap::getTileIndexByCoords(const rt::Ref<GxPoint>&) { notImplemented("getTileIndexByCoords"); }
rt::Ref<GxPoint> GxBaseTilemap::getTileCoordsByIndex(int32_t, bool) { notImplemented("getTileCoordsByIndex"); }
bool GxBaseTilemap::ray(const rt::Ref<GxPoint>&, const rt::Ref<GxPoint>&, rt::Ref<GxPoint>, double) {
  notImplemented("ray");
}
bool GxBaseTilemap::overlapsWithCallback(const rt::Ref<GxObject>&, const rt::Value&, bool, const rt::Ref<GxPoint>&) {
  notImplemented("overlapsWithCallback");
}
void GxBaseTilemap::setDirty(bool) { notImplemented("setDirty"); }

// Default arguments are not part of a method pointer, so the lists repeat those of the header,
// with one entry per parameter. Change a default in both places.
GX_DEFINE_CLASS(GxBaseTilemap, "gx.tile.GxBaseTilemap") {
  using T = GxBaseTilemap;
  const rt::Value none;
  // The member has a trailing underscore because auto is a C++ keyword; by name it is plain
  // "auto".
  c.field("auto", &T::auto_)
      .field("widthInTiles", &T::widthInTiles)
      .field("heightInTiles", &T::heightInTiles)
      .field("totalTiles", &T::totalTiles)
      .field("customTileRemap", &T::customTileRemap)
      .field("_randomIndices", &T::_randomIndices)
      .field("_randomChoices", &T::_randomChoices)
      .field("_randomLambda", &T::_randomLambda)
      .field("_tileObjects", &T::_tileObjects)
      .field("_startingIndex", &T::_startingIndex)
      .field("_data", &T::_data)
      .field("_drawIndex", &T::_drawIndex)
      .field("_collideIndex", &T::_collideIndex)
      .staticField("offsetAutoTile", &T::offsetAutoTile)
      .method("destroy", &T::destroy)
      .method("loadMapFromCSV", &T::loadMapFromCSV, {none, none, 0, 0, none, 0, 1, 1})
      .method("loadMapFromArray", &T::loadMapFromArray, {none, 0, 0, none, 0, 0, none, 0, 1, 1})
      .method("loadMapFrom2DArray", &T::loadMapFrom2DArray, {none, none, 0, 0, none, 0, 1, 1})
      .method("loadMapFromGraphic", &T::loadMapFromGraphic, {none, false, 1, none, none, 0, 0, none, 0, 1, 1})
      .method("loadMapHelper", &T::loadMapHelper, {none, 0, 0, none, 0, 1, 1})
      .method("postGraphicLoad", &T::postGraphicLoad)
      .method("applyAutoTile", &T::applyAutoTile)
      .method("autoTile", &T::autoTile)
      .method("autoTileFull", &T::autoTileFull)
      .method("applyCustomRemap", &T::applyCustomRemap)
      .method("randomizeIndices", &T::randomizeIndices)
      .method("setCustomTileMappings", &T::setCustomTileMappings, {none, none, none, none})
      .method("getTile", &T::getTile)
      .method("getTileByIndex", &T::getTileByIndex)
      .method("getTileCollisions", &T::getTileCollisions)
      .method("getTileInstances", &T::getTileInstances)
      .method("getData", &T::getData, {false})
      .method("setTile", &T::setTile, {0, 0, 0, true})
      .method("setTileByIndex", &T::setTileByIndex, {0, 0, true})
      .method("setTileProperties", &T::setTileProperties, {0, ANY, none, none, 1})
      .method("getBounds", &T::getBounds, {none})
      .method("overlaps", &T::overlaps, {none, false, none})
      .method("overlapsAt", &T::overlapsAt, {0, 0, none, false, none})
      .method("overlapsPoint", &T::overlapsPoint, {none, false, none})
      .method("tilemapOverlapsCallback", &T::tilemapOverlapsCallback)
      .method("tilemapOverlapsAtCallback", &T::tilemapOverlapsAtCallback)
      .method("tileAtPointAllowsCollisions", &T::tileAtPointAllowsCollisions)
      .method("findPath", &T::findPath, {none, none, true, false, 2})
      .method("computePathDistance", &T::computePathDistance, {0, 0, 0, true})
      .method("updateTile", &T::updateTile)
      .method("cacheGraphics", &T::cacheGraphics)
      .method("initTileObjects", &T::initTileObjects)
      .method("updateMap", &T::updateMap)
      .method("computeDimensions", &T::computeDimensions)
      .method("getTileIndexByCoords", &T::getTileIndexByCoords)
      .method("getTileCoordsByIndex", &T::getTileCoordsByIndex, {0, true})
      .method("ray", &T::ray, {none, none, none, 1})
      .method("overlapsWithCallback", &T::overlapsWithCallback, {none, none, false, none})
      .method("setDirty", &T::setDirty, {true})
      .constructor<>();
}

}  // namespace gx
