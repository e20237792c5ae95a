/*
 * Implements option rows that each flip one saved setting when pressed. The shared press() negates
 * isOn(), hands the result to store() and then rebuilds the display text, so a switch row changes
 * its behaviour by overriding isOn() or store() and leaves press() alone. The key and both texts
 * come from row(), which the macro near the end generates for each switch row together with its
 * class registration. The accuracy row stands apart: it stores 0 or 1 instead of a boolean and
 * brings its own press and text.
 */
#include "game/screens/ToggleOptions.h"

#include "game/data/IMain.h"
#include "game/data/SavedSetting.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace game {

namespace {

constexpr gx::GxColor TOGGLE_WHITE = int32_t(0xFFFFFFFF);

// Tests isNumber() first, so a missing or non-numeric setting is not mistaken for 0.
bool accurateMode() {
  const rt::Value mode = savedSetting("accuracyMod");
  return mode.isNumber() && mode.asNumber() == 0;
}

}  // namespace

void ToggleOption::construct(std::string description0) { constructWith(std::move(description0)); }

bool ToggleOption::press() {
  store(!isOn());
  // The text is rebuilt after the store because updateDisplay() reads the switch back through
  // isOn(); in the other order the row would show the old text.
  display = updateDisplay();
  return true;
}

std::string ToggleOption::updateDisplay() { return isOn() ? row().onText : row().offText; }

// A switch row has to override this: isOn(), store() and updateDisplay() all reach it, so each of
// them raises on a plain ToggleOption.
const ToggleRow& ToggleOption::row() const { throw rt::Error("stub!"); }

bool ToggleOption::isOn() { return savedFlag(row().key); }

void ToggleOption::store(bool on) { writeSetting(row().key, rt::Value(on)); }

void RainbowFPSOption::store(bool on) {
  ToggleOption::store(on);
  IMain::get().changeFPSColor(TOGGLE_WHITE);
}

void FPSOption::store(bool on) {
  ToggleOption::store(on);
  IMain::get().toggleFPS(on);
}

// Reads the live flag instead of the save, so a press negates what the main object currently uses
// even if the saved setting differs.
bool WatermarkOption::isOn() { return IMain::get().get_watermarks(); }

void WatermarkOption::store(bool on) {
  IMain& main = IMain::get();
  main.set_watermarks(on);
  // Saves what the main object reports after the change, not the requested value, so the two agree
  // even if the setter keeps something else.
  ToggleOption::store(main.get_watermarks());
}

void BotPlay::store(bool on) {
  ToggleOption::store(on);
  GX_TRACE(std::string("BotPlay : ") + (on ? "true" : "false"));
}

void AccuracyDOption::construct(std::string description0) { constructWith(std::move(description0)); }

bool AccuracyDOption::press() {
  const rt::Value mode = savedSetting("accuracyMod");
  // Stored as a number and not as a boolean, because this test and accurateMode() both ask
  // isNumber() before comparing.
  writeSetting("accuracyMod", rt::Value(int32_t(mode.isNumber() && mode.asNumber() == 1 ? 0 : 1)));
  display = updateDisplay();
  return true;
}

std::string AccuracyDOption::updateDisplay() {
  return std::string("Accuracy Mode: ") + (accurateMode() ? "Accurate" : "Complex");
}

// The operations answer by name through the base's table.
GX_DEFINE_CLASS(ToggleOption, "game.screens.ToggleOption") { c.constructor<std::string>({rt::Value(std::string())}); }
GX_DEFINE_CLASS(AccuracyDOption, "game.screens.AccuracyDOption") {
  c.constructor<std::string>({rt::Value(std::string())});
}

// Each switch row: its setting, its texts for on and off, its registration.
#define GAME_DEFINE_SWITCH_ROW(Name, key, on, off)                                                   \
  const ToggleRow& Name::row() const {                                                               \
    static constexpr ToggleRow r{key, on, off};                                                      \
    return r;                                                                                        \
  }                                                                                                  \
  GX_DEFINE_CLASS(Name, "game.screens." #Name) { c.constructor<std::string>({rt::Value(std::string())}); }

// The first text belongs to true and the second to false: a saved true shows "Downscroll", false
// shows "Upscroll". Each ToggleRow is a static inside row(), so the returned reference stays valid
// for the whole run.
GAME_DEFINE_SWITCH_ROW(DownscrollOption, "downscroll", "Downscroll", "Upscroll")
GAME_DEFINE_SWITCH_ROW(GhostTapOption, "ghost", "Ghost Tapping", "No Ghost Tapping")
GAME_DEFINE_SWITCH_ROW(ResetButtonOption, "resetButton", "Reset Button on", "Reset Button off")
GAME_DEFINE_SWITCH_ROW(DistractionsAndEffectsOption, "distractions", "Distractions on", "Distractions off")
GAME_DEFINE_SWITCH_ROW(CamZoomOption, "camzoom", "Camera Zoom on", "Camera Zoom off")
GAME_DEFINE_SWITCH_ROW(RainbowFPSOption, "fpsRain", "FPS Rainbow on", "FPS Rainbow off")
GAME_DEFINE_SWITCH_ROW(AccuracyOption, "accuracyDisplay", "Accuracy on", "Accuracy off")
GAME_DEFINE_SWITCH_ROW(NPSDisplayOption, "npsDisplay", "NPS Display on", "NPS Display off")
GAME_DEFINE_SWITCH_ROW(SongPositionOption, "songPosition", "Song Position on", "Song Position off")
GAME_DEFINE_SWITCH_ROW(CpuStrums, "cpuStrums", "Light CPU Strums", "CPU Strums stay static")
GAME_DEFINE_SWITCH_ROW(FPSOption, "fps", "FPS Counter on", "FPS Counter off")
GAME_DEFINE_SWITCH_ROW(FlashingLightsOption, "flashing", "Flashing Lights on", "Flashing Lights off")
GAME_DEFINE_SWITCH_ROW(WatermarkOption, "watermark", "Watermarks on", "Watermarks off")
GAME_DEFINE_SWITCH_ROW(ScoreScreen, "scoreScreen", "Show Score Screen", "No Score Screen")
GAME_DEFINE_SWITCH_ROW(ShowInput, "inputShow", "Extended Score Info", "Minimalized Info")
GAME_DEFINE_SWITCH_ROW(Optimization, "optimize", "Optimization ON", "Optimization OFF")
GAME_DEFINE_SWITCH_ROW(BotPlay, "botplay", "BotPlay on", "BotPlay off")

#undef GAME_DEFINE_SWITCH_ROW

}  // namespace game
