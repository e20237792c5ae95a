#pragma once
// What the tests read inside a skewed sprite: the working matrix its last
// draw handed to the camera.
#include "engine/addons/display/GxSkewedSprite.h"

template <>
struct gxtest::Access<gx::GxSkewedSprite> {
  static const gx::GxMatrix& _matrix(gx::GxSkewedSprite& o) { return *o._matrix; }
};

namespace gxtest {
using SkewedSpriteAccess = Access<gx::GxSkewedSprite>;
}  // namespace gxtest
