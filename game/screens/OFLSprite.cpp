/*
 * Copies a display-list sprite into its own bitmap through updateDisplay(), which construct()
 * calls once and update() repeats until _frameCount reaches REDRAWS.
 */
#include "game/screens/OFLSprite.h"

#include "platform/bitmap/BitmapData.h"

namespace game {

namespace {
constexpr int32_t REDRAWS = 2;
}

void OFLSprite::construct(double x, double y, int32_t width, int32_t height, rt::Ref<platform::Sprite> Sprite) {
  _frameCount = 0;
  gx::GxSprite::construct(x, y);
  // The bitmap must exist and flSprite must be set before the first updateDisplay(), which
  // otherwise draws nothing. The fill is fully transparent, so areas the source leaves empty stay
  // see-through.
  makeGraphic(width, height, gx::GxColor(int32_t(0x00000000)));
  flSprite = std::move(Sprite);
  updateDisplay();
}

void OFLSprite::update(double) {
  if (_frameCount == REDRAWS) return;
  updateDisplay();
  ++_frameCount;
}

void OFLSprite::updateDisplay() {
  const Bitmap pixels = get_pixels();
  if (pixels && flSprite) pixels->draw(rt::Ref<platform::IBitmapDrawable>(flSprite.get()));
}

GX_DEFINE_CLASS(OFLSprite, "game.screens.OFLSprite") {
  c.field("flSprite", &OFLSprite::flSprite)
      .field("_frameCount", &OFLSprite::_frameCount)
      .method("update", &OFLSprite::update)
      .method("updateDisplay", &OFLSprite::updateDisplay)
      .constructor<double, double, int32_t, int32_t, rt::Ref<platform::Sprite>>();
}

}  // namespace game
