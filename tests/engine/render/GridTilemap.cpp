/*
 * Gives the tilemap tests a map whose geometry is plain arithmetic on tile size, width in tiles
 * and position. Several overrides append their name to one shared log, so a test can check which
 * ran and in what order. Point and segment queries go through solidAt, which turns a point into a
 * cell index, while the box query walks the cells itself; both end in the collision flags of the
 * cell's value.
 */
#include "tests/engine/render/GridTilemap.h"

#include <algorithm>
#include <cmath>

namespace gxtest {

void GridTilemap::updateTile(int32_t tileValue) {
  calls.push_back("updateTile");
  updatedTiles.push_back(tileValue);
}

void GridTilemap::cacheGraphics(int32_t w, int32_t h, const rt::Value&) {
  calls.push_back("cacheGraphics");
  // A size of 0 or less keeps the present one, and width and height are judged separately.
  if (w > 0) tileWidth = w;
  if (h > 0) tileHeight = h;
}

void GridTilemap::initTileObjects() {
  calls.push_back("initTileObjects");
  const std::vector<int32_t> data = cells();
  // Held at 63: a test may load a huge value without wanting its tile.
  const int32_t largest = data.empty() ? 0 : std::min(63, *std::max_element(data.begin(), data.end()));
  _tileObjects.clear();
  // Starts at 0 so that an object's position in the list equals its tile value; a largest value of
  // 5 with two extras gives 0 to 7.
  for (int32_t v = 0; v <= largest + extraTileObjects; ++v) {
    auto tile = rt::New<GridTile>();
    tile->allowCollisions = v == 0 ? NONE : ANY;
    _tileObjects.push_back(tile);
  }
}

void GridTilemap::updateMap() { calls.push_back("updateMap"); }

void GridTilemap::computeDimensions() {
  calls.push_back("computeDimensions");
  set_width(widthInTiles * tileWidth);
  set_height(heightInTiles * tileHeight);
}

int32_t GridTilemap::getTileIndexByCoords(const rt::Ref<gx::GxPoint>& coord) {
  // Floor rather than a cast: half a pixel left of the map gives column -1 and is rejected, where
  // truncation would give column 0.
  const double column = std::floor((coord->x - x) / tileWidth), row = std::floor((coord->y - y) / tileHeight);
  if (column < 0 || row < 0 || column >= widthInTiles || row >= heightInTiles) return -1;
  return int32_t(row) * widthInTiles + int32_t(column);
}

rt::Ref<gx::GxPoint> GridTilemap::getTileCoordsByIndex(int32_t index, bool midpoint) {
  const double half = midpoint ? 0.5 : 0;
  // With 16 px tiles in rows of 3, index 5 is column 2, row 1, so its midpoint lies at (40, 24)
  // from the map's position.
  return gx::GxPoint::get(x + (index % widthInTiles + half) * tileWidth, y + (index / widthInTiles + half) * tileHeight);
}

bool GridTilemap::solidAt(double px, double py) {
  auto p = gx::GxPoint::get(px, py);
  const int32_t index = getTileIndexByCoords(p);
  p->put();
  // Points off the map have index -1 and count as open.
  return index >= 0 && getTileCollisions(getTileByIndex(index)) > 0;
}

bool GridTilemap::ray(const rt::Ref<gx::GxPoint>& start, const rt::Ref<gx::GxPoint>& end, rt::Ref<gx::GxPoint>,
                      double) {
  rays.emplace_back(start->x, start->y);
  const double length = std::hypot(end->x - start->x, end->y - start->y);
  // At least one step, so a segment of no length never divides by 0. With 16 px tiles a length of
  // 100 takes 25 steps.
  const int steps = std::max(1, int(std::ceil(length / (tileWidth / 4.0))));
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    if (solidAt(start->x + (end->x - start->x) * t, start->y + (end->y - start->y) * t)) return false;
  }
  return true;
}

bool GridTilemap::overlapsWithCallback(const rt::Ref<gx::GxObject>& object, const rt::Value&, bool,
                                       const rt::Ref<gx::GxPoint>& position) {
  overlapped.push_back(object.get());
  lastPosition = position;
  const double left = position ? position->x : x, top = position ? position->y : y;
  for (int32_t i = 0; i < widthInTiles * heightInTiles; ++i) {
    if (getTileCollisions(getTileByIndex(i)) <= 0) continue;
    const double tx = left + (i % widthInTiles) * tileWidth, ty = top + (i / widthInTiles) * tileHeight;
    // Strict comparisons: a box that only touches a tile's edge does not overlap it.
    if (object->x < tx + tileWidth && object->x + object->width > tx && object->y < ty + tileHeight &&
        object->y + object->height > ty)
      return true;
  }
  return false;
}

void GridTilemap::setDirty(bool) { calls.push_back("setDirty"); }

}  // namespace gxtest

GX_DEFINE_CLASS(gxtest::GridTile, "gxtest.GridTile") {
  c.field("callbackFunction", &gxtest::GridTile::callbackFunction).field("filter", &gxtest::GridTile::filter);
}
GX_DEFINE_CLASS(gxtest::GridTilemap, "gxtest.GridTilemap") {}
