#pragma once
// The background of a sub-state in tile render mode: one pixel of the
// sub-state's colour stretched over each of its cameras. For now it only
// keeps that pixel's colour; the sprite issue makes it the sprite with its
// unique one-pixel graphic and the stretched draw.
#include "engine/core/GxBasic.h"
#include "engine/math/GxColor.h"

namespace gx {

class GxBGSprite : public GxBasic {
  GX_CLASS(GxBGSprite, GxBasic)

  // The colour of pixel (0, 0) of its graphic; opaque white when made.
  GxColor pixel = GxColor::WHITE;

  void construct() {
    GxBasic::construct();
    pixel = GxColor::WHITE;
  }
};

}  // namespace gx
