#pragma once
// The drawing and collision helpers' tests: the render fixture (tile mode,
// a 1280 x 720 game, one 640 x 360 main camera) with the tweens, effects
// and helpers booted, a global tween manager stepped by hand, and sprites
// made from unique bitmaps of known pixels.
#include <cstdint>

#include "engine/render/GxSprite.h"
#include "engine/tweens/GxTweenManager.h"
#include "tests/engine/render/RenderFixture.h"

namespace gxtest {

class HelpersTest : public RenderTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A sprite at (x, y) over its own w x h bitmap filled with the colour.
  static rt::Ref<gx::GxSprite> spriteOf(int32_t w, int32_t h, uint32_t argb, double x = 0, double y = 0);
  static uint32_t pixel(const rt::Ref<gx::GxSprite>& s, int32_t x, int32_t y) {
    return uint32_t(s->get_pixels()->getPixel32(x, y));
  }
  static uint32_t alpha(const rt::Ref<gx::GxSprite>& s, int32_t x, int32_t y) { return pixel(s, x, y) >> 24; }
  rt::Ref<gx::GxTweenManager> tweens;
};

}  // namespace gxtest
