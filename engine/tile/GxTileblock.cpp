/*
 * Fills a static sprite's bitmap with tiles from a sheet. loadTiles turns a graphic into a frame
 * collection for loadFrames, which fits the block to whole tiles, clears it and stamps a random
 * frame or nothing into each cell. tileSprite is the shared stamp: loadFrames creates it on first
 * use, and setTile later draws single cells with it. Both loaders return the block even when they
 * give up early, so calls can be chained.
 */
#include "engine/tile/GxTileblock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/helpers/GxSpriteUtil.h"
#include "engine/math/GxRandom.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Numbers.h"

namespace gx {

void GxTileblock::construct(int32_t x0, int32_t y0, int32_t width0, int32_t height0) {
  GxSprite::construct(x0, y0);
  // loadFrames later reads this size back to work out the grid.
  makeGraphic(width0, height0, GxColor::TRANSPARENT, true);
  active = false;
  set_immovable(true);
  set_moves(false);
}

void GxTileblock::destroy() {
  tileSprite = GxDestroyUtil::destroy(tileSprite);
  GxSprite::destroy();
}

GxTileblock* GxTileblock::loadTiles(const rt::Value& tileGraphic, int32_t tileWidth, int32_t tileHeight,
                                    int32_t empties) {
  if (tileGraphic.isNull()) return this;
  rt::Ref<GxGraphic> g = BitmapFrontEnd::instance()->add(tileGraphic);
  if (!g) return this;
  if (tileWidth == 0) tileWidth = std::min(g->width, g->height);
  // Falls back to the tile width, capped by the sheet's height: a 64 by 16 sheet gives 16 by 16
  // tiles when both sizes are 0, and 8 by 8 when only the width 8 is given.
  if (tileHeight == 0) tileHeight = std::min(g->height, tileWidth);
  rt::Ref<GxPoint> size = GxPoint::get(tileWidth, tileHeight);
  rt::Ref<GxTileFrames> frames0 = GxTileFrames::fromGraphic(g.get(), size);
  return loadFrames(frames0, empties);
}

GxTileblock* GxTileblock::loadFrames(const rt::Ref<GxFramesCollection>& tileFrames, int32_t empties) {
  if (!tileFrames) return this;
  if (!tileSprite) tileSprite = rt::New<GxSprite>();
  tileSprite->set_frames(tileFrames);
  const int32_t tileWidth = rt::toInt32(tileSprite->get_width());
  const int32_t tileHeight = rt::toInt32(tileSprite->get_height());
  // Keeps a zero tile size out of the divisions below.
  if (tileWidth <= 0 || tileHeight <= 0) return this;
  const int32_t numTiles = tileSprite->numFrames + empties;
  bool remake = false;
  if (std::fmod(get_width(), tileWidth) != 0) {
    // Rounds up to whole tiles: width 50 with tiles of 16 gives toInt32(4.125) = 4 tiles, so 64. A
    // width that already fits, such as 48, is left alone.
    set_width(tileWidth * rt::toInt32(get_width() / tileWidth + 1));
    remake = true;
  }
  if (std::fmod(get_height(), tileHeight) != 0) {
    set_height(tileHeight * rt::toInt32(get_height() / tileHeight + 1));
    remake = true;
  }
  if (remake) makeGraphic(rt::toInt32(get_width()), rt::toInt32(get_height()), GxColor::TRANSPARENT, true);
  else GxSpriteUtil::fill(rt::Ref<GxSprite>(this), GxColor::TRANSPARENT);
  const int32_t columns = rt::toInt32(get_width() / tileWidth);
  const int32_t rows = rt::toInt32(get_height() / tileHeight);
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      // empties weighs blank cells against the frames: 3 frames and empties 1 make numTiles 4, so
      // a draw of 0.25 or less leaves the cell blank.
      if (GxG::random->float_() * numTiles <= empties) continue;
      tileSprite->animation->randomFrame();
      tileSprite->drawFrame();
      stamp(tileSprite, column * tileWidth, row * tileHeight);
    }
  }
  dirty = true;
  return this;
}

void GxTileblock::setTile(int32_t x0, int32_t y0, int32_t frame0) {
  if (!tileSprite) return;
  tileSprite->animation->set_frameIndex(frame0);
  // Turns cells into pixels: with tiles of 16, cell (2, 1) lands at (32, 16).
  stamp(tileSprite, x0 * rt::toInt32(tileSprite->get_width()), y0 * rt::toInt32(tileSprite->get_height()));
  dirty = true;
}

GX_DEFINE_CLASS(GxTileblock, "gx.tile.GxTileblock") {
  const rt::Value no;
  c.field("tileSprite", &GxTileblock::tileSprite)
      .method("destroy", &GxTileblock::destroy)
      .method("loadFrames", &GxTileblock::loadFrames, {no, 0})
      .method("loadTiles", &GxTileblock::loadTiles, {no, 0, 0, 0})
      .method("setTile", &GxTileblock::setTile)
      .constructor<int32_t, int32_t, int32_t, int32_t>({0, 0, 0, 0});
}

}  // namespace gx
