/*
 * Builds a grid of tile sprites once, at construction, and afterwards only passes phase codes on
 * to them. The stagger of the sweep lives in the delay each tile is given in buildGrid, so start
 * can tell all the tiles to go at the same moment. While _started is set, update polls the tiles,
 * and once none is still running it clears the flag and calls delayThenFinish. The base effect's
 * version of each overridden method runs first.
 */
#include "engine/addons/transition/TransitionTiles.h"

#include <algorithm>
#include <cmath>

#include "runtime/Diagnostics.h"
#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace gx {

namespace {

constexpr double kDefaultTileSize = 32;
constexpr int32_t kDefaultFrameRate = 40;

// A tile size read by name: absent or null is the tile's own default.
double tileSide(const rt::Value& v) { return v.isNull() ? kDefaultTileSize : rt::valueToFloat(v); }
std::optional<int32_t> optionalInt(const rt::Value& v) {
  return v.isNull() ? std::nullopt : std::optional<int32_t>(rt::valueToInt(v));
}

}  // namespace

void TransitionTiles::construct(rt::Ref<TransitionData> data) {
  TransitionEffect::construct(data);
  // A group hands its scroll factor to every sprite it takes: (0, 0) on both
  // keeps the tiles fixed on the screen even before the sub-state sets it.
  scrollFactor->set(0, 0);
  _grpSprites = rt::New<GxTypedSpriteGroup>();
  _grpSprites->scrollFactor->set(0, 0);
  if (!data->tileData) {
    auto tiles = rt::newRecord();
    tiles->set("width", rt::Value(32));
    tiles->set("height", rt::Value(32));
    tiles->set("asset", rt::Value());
    data->tileData = tiles;
  }
  buildGrid(*data, *data->tileData);
  add(_grpSprites);
}

// Worked example: a 640 x 480 region with 32 x 32 tiles gives 20 columns and 15 rows. With a
// duration of 1 and direction (1, 1) the step is 1 / 20 = 0.05, so the tile in column 3 of row 2
// waits (3 + 2) * 0.05 = 0.25. The last tile waits (19 + 14) * 0.05 = 1.65, so a diagonal sweep
// outlasts the duration.
void TransitionTiles::buildGrid(const TransitionData& data, const rt::Record& tiles) {
  const GxRect& region = *data.region;
  const double tileW = tileSide(tiles.get("width")), tileH = tileSide(tiles.get("height"));
  // Counts stay doubles until they are known to be sane: a zero, negative or
  // NaN tile side would divide by zero or convert undefined values, and a
  // huge region would make millions of sprites.
  if (!(tileW > 0) || !(tileH > 0)) {
    GX_TRACE("TransitionTiles: tile size must be positive; no tiles");
    return;
  }
  // Rounded up so that a partial tile still covers the far edge: a width of 650 with 32-wide tiles
  // needs 21 columns.
  const double colsD = std::ceil(region.width / tileW), rowsD = std::ceil(region.height / tileH);
  if (!(colsD >= 1) || !(rowsD >= 1)) return;  // an empty region
  if (colsD * rowsD > MAX_TILES) {
    GX_TRACE("TransitionTiles: a grid of more than 65536 tiles; no tiles");
    return;
  }
  const int32_t cols = rt::toInt32(colsD), rows = rt::toInt32(rowsD);
  int32_t w = rt::toInt32(tileW), h = rt::toInt32(tileH);
  const double step = data.duration / std::max(cols, rows);
  const double colDelay = step * std::fabs(data.direction->x), rowDelay = step * std::fabs(data.direction->y);
  int32_t firstX = rt::toInt32(region.x), firstY = rt::toInt32(region.y);
  // A negative direction starts the grid at the far edge and steps back: with width 640 and w =
  // -32, column 0 is at 608 and column 1 at 576. Delays still grow with the column number, which
  // is why they use the direction's absolute value.
  if (data.direction->x < 0) {
    w = -w;
    firstX += rt::toInt32(region.width + w);
  }
  if (data.direction->y < 0) {
    h = -h;
    firstY += rt::toInt32(region.height + h);
  }
  const rt::Value frameRateValue = tiles.get("frameRate");
  const int32_t frameRate = frameRateValue.isNull() ? kDefaultFrameRate : rt::valueToInt(frameRateValue);
  const rt::Value asset = tiles.get("asset");
  // Read from the record again because w and h may be negative by now; an absent size stays absent
  // for the sprite instead of becoming 32.
  const std::optional<int32_t> graphicW = optionalInt(tiles.get("width")), graphicH = optionalInt(tiles.get("height"));
  double rowStart = 0;
  for (int32_t r = 0; r < rows; ++r) {
    const double y = firstY + double(r) * h;
    double delay = rowStart;
    for (int32_t c = 0; c < cols; ++c) {
      const double x = firstX + double(c) * w;
      auto tile = rt::New<GxTransitionSprite>(x, y, delay, asset, graphicW, graphicH, frameRate);
      tile->set_color(data.color);
      tile->scrollFactor->set(0, 0);
      _grpSprites->add(tile);
      delay += colDelay;
    }
    rowStart += rowDelay;
  }
}

// Does nothing once destroy has dropped the group, and skips null members and those that are not
// transition sprites.
template <class F>
void TransitionTiles::forEachTile(F&& f) const {
  if (!_grpSprites || !_grpSprites->group || !_grpSprites->group->members) return;
  for (const auto& member : *_grpSprites->group->members)
    if (auto* tile = dynamic_cast<GxTransitionSprite*>(member.get())) f(*tile);
}

void TransitionTiles::start(int32_t status) {
  TransitionEffect::start(status);
  forEachTile([status](GxTransitionSprite& t) { t.start(status); });
}

void TransitionTiles::setStatus(int32_t status) {
  TransitionEffect::setStatus(status);
  forEachTile([status](GxTransitionSprite& t) { t.setStatus(status); });
}

// A tile still at NONE counts as settled, and so does a grid without tiles, so a refused grid
// cannot keep a run waiting for ever.
bool TransitionTiles::allSettled() const {
  bool settled = true;
  const int32_t end = _endStatus;
  forEachTile([&settled, end](GxTransitionSprite& t) {
    if (t.status != GxTransitionSprite::NONE && t.status != end) settled = false;
  });
  return settled;
}

void TransitionTiles::update(double elapsed) {
  TransitionEffect::update(elapsed);
  // The tiles stay settled on later frames, so the flag must be cleared or delayThenFinish would
  // be called on each of them.
  if (_started && allSettled()) {
    _started = false;
    delayThenFinish();
  }
}

void TransitionTiles::destroy() {
  TransitionEffect::destroy();
  _grpSprites = nullptr;
}

GX_DEFINE_CLASS(TransitionTiles, "gx.addons.transition.TransitionTiles") {
  using T = TransitionTiles;
  c.field("_grpSprites", &T::_grpSprites)
      .method("start", &T::start)
      .method("setStatus", &T::setStatus)
      .method("update", &T::update)
      .method("destroy", &T::destroy)
      .constructor<rt::Ref<TransitionData>>();
}

}  // namespace gx
