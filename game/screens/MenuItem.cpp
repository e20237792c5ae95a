/*
 * Moves a week's title towards its list row and colours it, one step per update(). construct()
 * turns the frame time into a cycle length, startFlashing() lets the counter run, and update()
 * derives the image's colour from that counter. The saved cap is read anew on each update, so a
 * changed setting takes effect at once.
 */
#include "game/screens/MenuItem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "game/data/SavedSetting.h"
#include "game/screens/ScreenAssets.h"

namespace game {

namespace {
constexpr double ROW_HEIGHT = 120;
constexpr double SETTLED_Y = 480;
constexpr double GLIDE_AT_60 = 0.17;
constexpr double ITEM_DEFAULT_CAP = 60;
constexpr gx::GxColor CYAN = int32_t(0xFF33FFFF);

// The saved cap; a missing, zero, negative or non-number one counts as 60.
double frameRateCap() {
  const rt::Value cap = savedSetting("fpsCap");
  const double v = cap.isNumber() ? cap.asNumber() : 0;
  return std::isfinite(v) && v > 0 ? v : ITEM_DEFAULT_CAP;
}
}  // namespace

void MenuItem::construct(double x, double y, int32_t weekNum) {
  // At least 1: the cycle is a modulo, and a zero divisor would raise.
  const double rate = gx::GxG::elapsed > 0 ? (1 / gx::GxG::elapsed) / 10 : 1;
  // Adding 0.5 before the floor rounds to the nearest whole number: at 60 frames a second, 60 / 10
  // gives a cycle of 6 updates.
  fakeFramerate = std::max(1, int32_t(std::floor(rate + 0.5)));
  isFlashing = false;
  flashingInt = 0;
  targetY_ = 0;
  gx::GxTypedSpriteGroup::construct(x, y, 0);
  week = rt::New<gx::GxSprite>(0, 0, rt::Value(checkedImage("storymenu/week" + std::to_string(weekNum))));
  add(week);
}

void MenuItem::startFlashing() { isFlashing = true; }

void MenuItem::update(double elapsed) {
  gx::GxTypedSpriteGroup::update(elapsed);
  // The share is 0.17 at a cap of 60 and 0.085 at 120. From y 600 towards row 0 (480) at 60, the
  // first step ends at 579.6.
  set_y(y + ((targetY_ * ROW_HEIGHT + SETTLED_Y) - y) * ((ITEM_DEFAULT_CAP / frameRateCap()) * GLIDE_AT_60));
  if (isFlashing) ++flashingInt;
  // With a cycle of 6, counts 3 to 5 are the cyan half; the count stays 0 until startFlashing().
  if (flashingInt % fakeFramerate >= fakeFramerate / 2)
    week->set_color(CYAN);
  else if (savedFlag("flashing"))
    week->set_color(gx::GxColor::WHITE);
}

GX_DEFINE_CLASS(MenuItem, "game.screens.MenuItem") {
  c.field("targetY", &MenuItem::targetY_)
      .field("week", &MenuItem::week)
      .field("flashingInt", &MenuItem::flashingInt)
      .field("isFlashing", &MenuItem::isFlashing)
      .field("fakeFramerate", &MenuItem::fakeFramerate)
      .method("startFlashing", &MenuItem::startFlashing)
      .method("update", &MenuItem::update)
      .constructor<double, double, int32_t>({rt::Value(0.0), rt::Value(0.0), rt::Value(0)});
}

}  // namespace game
