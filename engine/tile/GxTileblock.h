#pragma once
// A solid block: a sprite at (x, y) whose graphic is a fully transparent
// bitmap of its size, made inactive (never updated), immovable and not
// moving, so it serves as a wall in collisions. A size of 0 or below gives
// an empty graphic.
//
// Tiles cut from a sheet fill its pixels, chosen at random per cell with a
// share of empty cells (loadTiles, loadFrames); single tiles are stamped
// afterwards (setTile, which does nothing before any load).
#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxSprite.h"

namespace gx {

class GxTileblock : public GxSprite {
  GX_CLASS(GxTileblock, GxSprite)
 public:
  rt::Ref<GxSprite> tileSprite;

  void construct(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);

  void destroy() override;
  // The block grows to whole tiles; its old pixels are cleared.
  GxTileblock* loadFrames(const rt::Ref<GxFramesCollection>& tileFrames, int32_t empties = 0);
  // A tile size of 0 takes the sheet's smaller side.
  GxTileblock* loadTiles(const rt::Value& tileGraphic, int32_t tileWidth = 0, int32_t tileHeight = 0,
                         int32_t empties = 0);
  void setTile(int32_t x, int32_t y, int32_t frame);
};

}  // namespace gx
