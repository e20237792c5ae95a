#pragma once
// The background of a sub-state in tile render mode: a sprite over a unique
// one-pixel graphic (the sub-state writes its colour into that pixel),
// stretched over the whole view of each of its cameras whatever their
// scroll. No on-screen test, alpha, offset, origin or position is used.
#include "engine/render/GxSprite.h"

namespace gx {

class GxBGSprite : public GxSprite {
  GX_CLASS(GxBGSprite, GxSprite)
 public:

  void construct();
  void draw() override;
};

}  // namespace gx
