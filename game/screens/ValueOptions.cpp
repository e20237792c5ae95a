/*
 * Implements three option rows that step a number with left and right: scroll speed, safe frames
 * and frame rate cap. A step reads the current value, moves it and writes it to the save, and
 * getValue() reads it again when asked, so the rows keep no copy of their own. Safe frames are
 * read from Conductor and only mirrored in the save, while a new cap is also handed to the main
 * object. left() and right() return true even when a limit leaves the value as it was.
 */
#include "game/screens/ValueOptions.h"

#include <cmath>

#include "game/data/Conductor.h"
#include "game/data/HelperFunctions.h"
#include "game/data/IMain.h"
#include "game/data/SavedSetting.h"
#include "platform/app/Application.h"
#include "platform/display/Lib.h"
#include "runtime/Numbers.h"

namespace game {

namespace {

constexpr double SPEED_STEP = 0.1;
constexpr double SPEED_MIN = 1;
constexpr double SPEED_MAX = 4;
constexpr int32_t FRAMES_MIN = 1;
constexpr int32_t FRAMES_MAX = 20;
constexpr double CAP_STEP = 10;
constexpr double CAP_MIN = 60;
constexpr double CAP_MAX = 290;
constexpr int32_t UNKNOWN_RATE = 60;

// A window in ms, rounded half up to a whole number.
std::string ms(double window) { return rt::numberToString(HelperFunctions::truncateFloat(window, 0)) + "ms"; }

// A whole cap stays a whole number in the save, as its default is.
rt::Value capValue(double cap) {
  // 120.0 is saved as the integer 120, while 62.5 stays a floating value. The size test guards the
  // cast, since converting a double outside the int32_t range is undefined; infinity fails that
  // test and NaN fails the equality.
  if (cap == std::floor(cap) && std::abs(cap) < 2147483648.0) return rt::Value(int32_t(cap));
  return rt::Value(cap);
}

}  // namespace

void ScrollSpeedOption::construct(std::string description0) {
  constructWith(std::move(description0));
  acceptValues = true;
}

std::string ScrollSpeedOption::getValue() {
  return "Current Scroll Speed: " + rt::numberToString(HelperFunctions::truncateFloat(savedNumber("scrollSpeed"), 1));
}

bool ScrollSpeedOption::left() {
  step(-SPEED_STEP);
  return true;
}

bool ScrollSpeedOption::right() {
  step(SPEED_STEP);
  return true;
}

void ScrollSpeedOption::step(double by) {
  double speed = savedNumber("scrollSpeed") + by;
  // Clamping follows the addition: 3.95 + 0.1 gives 4.05 and is stored as 4, and a saved 0 comes
  // up to 1 on a step in either direction.
  if (speed < SPEED_MIN) speed = SPEED_MIN;
  if (speed > SPEED_MAX) speed = SPEED_MAX;
  writeSetting("scrollSpeed", rt::Value(speed));
}

void Judgement::construct(std::string description0) {
  constructWith(std::move(description0));
  acceptValues = true;
}

std::string Judgement::getValue() {
  const double t = Conductor::timeScale;
  // The windows shrink and grow with timeScale: at 1 the first reads 45ms, at 0.5 it is 22.5 and
  // reads 23ms.
  return "Safe Frames: " + rt::intToString(Conductor::safeFrames) + " - SIK: " + ms(45 * t) + " GD: " + ms(90 * t) +
         " BD: " + ms(135 * t) + " SHT: " + ms(166 * t) + " TOTAL: " + ms(Conductor::safeZoneOffset);
}

bool Judgement::left() {
  if (Conductor::safeFrames > FRAMES_MIN) setFrames(Conductor::safeFrames - 1);
  return true;
}

bool Judgement::right() {
  if (Conductor::safeFrames < FRAMES_MAX) setFrames(Conductor::safeFrames + 1);
  return true;
}

void Judgement::setFrames(int32_t frames) {
  // The new count has to be in Conductor before recalculateTimings(), which is not given it as an
  // argument.
  Conductor::safeFrames = frames;
  writeSetting("frames", rt::Value(frames));
  Conductor::recalculateTimings();
}

void FPSCapOption::construct(std::string description0) {
  constructWith(std::move(description0));
  acceptValues = true;
}

int32_t FPSCapOption::refreshRate() {
  const rt::Ref<platform::Application>& app = platform::Lib::get_application();
  const rt::Ref<platform::Window>& window = app ? app->get_window() : nullptr;
  rt::Ref<platform::DisplayMode> mode = window ? window->get_displayMode() : nullptr;
  // A missing application, window or display mode also ends up at 60.
  return mode && mode->refreshRate > 0 ? mode->refreshRate : UNKNOWN_RATE;
}

std::string FPSCapOption::getValue() {
  const double cap = savedNumber("fpsCap");
  // The unit appears only when the cap equals the display's rate: a cap of 60 on a 60 Hz display
  // reads "60Hz (Refresh Rate)", any other cap is a bare number.
  return "Current FPS Cap: " + rt::numberToString(cap) + (cap == refreshRate() ? "Hz (Refresh Rate)" : "");
}

bool FPSCapOption::left() {
  const double cap = savedNumber("fpsCap");
  // The limits are tested before the step: 300 goes to 290, 60 still steps to 50, and the next
  // press from 50 goes to the refresh rate.
  if (cap > CAP_MAX) apply(CAP_MAX);
  else if (cap < CAP_MIN) apply(refreshRate());
  else apply(cap - CAP_STEP);
  return true;
}

bool FPSCapOption::right() {
  const double cap = savedNumber("fpsCap");
  apply(cap >= CAP_MAX ? CAP_MAX : cap + CAP_STEP);
  return true;
}

void FPSCapOption::apply(double cap) {
  writeSetting("fpsCap", capValue(cap));
  IMain::get().setFPSCap(cap);
}

// The operations answer by name through the base's table.
GX_DEFINE_CLASS(ScrollSpeedOption, "game.screens.ScrollSpeedOption") { c.constructor<std::string>({rt::Value(std::string())}); }
GX_DEFINE_CLASS(Judgement, "game.screens.Judgement") { c.constructor<std::string>({rt::Value(std::string())}); }
GX_DEFINE_CLASS(FPSCapOption, "game.screens.FPSCapOption") {
  c.staticMethod("refreshRate", &FPSCapOption::refreshRate).constructor<std::string>({rt::Value(std::string())});
}

}  // namespace game
