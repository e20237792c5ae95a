#pragma once
// What the tests reach inside a sprite: the frame copy it draws and that
// copy's own graphic, the scratch of its pixel operations, the facing and
// angle state, and the flip rules of its drawing step.
#include "engine/render/GxSprite.h"

template <>
struct gxtest::Access<gx::GxSprite> {
  static auto& _frame(gx::GxSprite& o) { return o._frame; }
  static auto& _frameGraphic(gx::GxSprite& o) { return o._frameGraphic; }
  static auto _flashRect2(gx::GxSprite& o) { return o.getScratch<platform::Rectangle, &gx::GxSprite::_flashRect2>(); }
  static auto& _facingHorizontalMult(gx::GxSprite& o) { return o._facingHorizontalMult; }
  static auto& _angleChanged(gx::GxSprite& o) { return o._angleChanged; }
  static void updateTrig(gx::GxSprite& o) { o.updateTrig(); }
  static bool checkFlipX(const gx::GxSprite& o) { return o.checkFlipX(); }
  static bool checkFlipY(const gx::GxSprite& o) { return o.checkFlipY(); }
};

namespace gxtest {
using SpriteAccess = Access<gx::GxSprite>;
}  // namespace gxtest
