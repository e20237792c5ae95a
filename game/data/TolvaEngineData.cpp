#include "game/data/TolvaEngineData.h"

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "game/data/Conductor.h"
#include "game/data/FrameRateCap.h"
#include "game/data/IMain.h"
#include "game/data/KeyBinds.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"

namespace game {

namespace {

// One setting and its default: a switch or a whole number. A setting with a
// guard is written whenever its guard is missing (the moved rating sprite's
// position belongs to the "changedHit" flag that follows it), else only when
// it is missing itself.
struct SettingDefault {
  const char* key;
  bool isFlag;
  int32_t value;
  const char* guard = nullptr;
};

// In the order they are written.
constexpr SettingDefault kDefaults[] = {
    {"newInput", true, 1},
    {"downscroll", true, 0},
    {"dfjk", true, 0},
    {"accuracyDisplay", true, 1},
    {"offset", false, 0},
    {"songPosition", true, 0},
    {"fps", true, 0},
    {"changedHitX", false, -1, "changedHit"},
    {"changedHitY", false, -1, "changedHit"},
    {"changedHit", true, 0},
    {"fpsRain", true, 0},
    {"fpsCap", false, TolvaEngineData::DEFAULT_FPS_CAP},
    {"scrollSpeed", false, 1},
    {"npsDisplay", true, 0},
    {"frames", false, 10},
    {"accuracyMod", false, 1},
    {"watermark", true, 1},
    {"ghost", true, 1},
    {"distractions", true, 1},
    {"flashing", true, 1},
    {"resetButton", true, 0},
    {"botplay", true, 0},
    {"cpuStrums", true, 0},
    {"strumline", true, 0},
    {"customStrumLine", false, 0},
    {"camzoom", true, 1},
    {"scoreScreen", true, 1},
    {"inputShow", true, 0},
    {"optimize", true, 0},
};

}  // namespace

void TolvaEngineData::initSave() {
  writeMissingDefaults();
  repairFrameRateCap();
  KeyBinds::gamepad = gx::GxG::gamepads && gx::GxG::gamepads->lastActive;
  Conductor::recalculateTimings();
  // The title screen's init has made player one by now; without it there
  // are no bindings to rebuild.
  if (PlayerSettings::player1) PlayerSettings::player1->controls()->loadKeyBinds();
  KeyBinds::keyCheck();
  IMain& main = IMain::get();
  main.set_watermarks(savedFlag("watermark"));
  if (std::optional<double> cap = savedFrameRateCap()) main.setFPSCap(*cap);
}

void TolvaEngineData::writeMissingDefaults() {
  for (const SettingDefault& d : kDefaults) {
    if (!settingMissing(d.guard ? d.guard : d.key)) continue;
    writeSetting(d.key, d.isFlag ? rt::Value(d.value != 0) : rt::Value(d.value));
  }
}

void TolvaEngineData::repairFrameRateCap() {
  // Only a number is compared: a cap of another kind is left as it is, and
  // NaN compares false both ways.
  rt::Value cap = savedSetting("fpsCap");
  if (!cap.isNumber()) return;
  const double rate = cap.asNumber();
  if (rate > MAX_FPS_CAP || rate < MIN_FPS_CAP) writeSetting("fpsCap", rt::Value(DEFAULT_FPS_CAP));
}

GX_DEFINE_CLASS(TolvaEngineData, "game.data.TolvaEngineData") {
  c.staticMethod("initSave", &TolvaEngineData::initSave);
}

}  // namespace game
