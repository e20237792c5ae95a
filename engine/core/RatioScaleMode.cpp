/*
 * Sizes the game by fixing one side to the window and deriving the other from the logical aspect
 * ratio.
 */
#include "engine/core/RatioScaleMode.h"

#include "engine/core/GxG.h"

namespace gx {

void RatioScaleMode::construct(bool fill) {
  BaseScaleMode::construct();
  fillScreen = fill;
}

void RatioScaleMode::updateGameSize(int32_t width, int32_t height) {
  const double ratio = double(GxG::width) / GxG::height;
  const double windowRatio = double(width) / height;
  bool fitWidth = windowRatio < ratio;
  // Covering picks the opposite side. An 800x400 game in a 1000x800 window becomes 1000x500 when
  // fitted and 1600x800 when filling.
  if (fillScreen) fitWidth = !fitWidth;
  if (fitWidth) {
    gameSize->set_x(width);
    gameSize->set_y(rt::floorToInt(gameSize->x / ratio));
  } else {
    gameSize->set_y(height);
    gameSize->set_x(rt::floorToInt(gameSize->y * ratio));
  }
}

GX_DEFINE_CLASS(RatioScaleMode, "gx.system.scaleModes.RatioScaleMode") {
  c.field("fillScreen", &RatioScaleMode::fillScreen).constructor<bool>({false});
}

}  // namespace gx
