#pragma once
// A solid block: a sprite at (x, y) whose graphic is a fully transparent
// bitmap of its size, made inactive (never updated), immovable and not
// moving, so it serves as a wall in collisions. A size of 0 or below gives
// an empty graphic.
#include "engine/render/GxSprite.h"

namespace gx {

class GxTileblock : public GxSprite {
  GX_CLASS(GxTileblock, GxSprite)
 public:
  void construct(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0);
};

}  // namespace gx
