#include "engine/tile/GxTileblock.h"

namespace gx {

void GxTileblock::construct(int32_t x0, int32_t y0, int32_t width0, int32_t height0) {
  GxSprite::construct(x0, y0);
  makeGraphic(width0, height0, GxColor::TRANSPARENT, true);
  active = false;
  set_immovable(true);
  set_moves(false);
}

GX_DEFINE_CLASS(GxTileblock, "gx.tile.GxTileblock") {
  c.constructor<int32_t, int32_t, int32_t, int32_t>({0, 0, 0, 0});
}

}  // namespace gx
