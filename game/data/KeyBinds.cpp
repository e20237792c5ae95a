#include "game/data/KeyBinds.h"

#include <array>
#include <string_view>

#include "engine/input/GxKey.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "runtime/Diagnostics.h"
#include "runtime/TextCase.h"

namespace game {

bool KeyBinds::gamepad = false;

namespace {

struct Binding {
  const char* key;
  const char* fallback;
  const char* missingLine;  // traced when the key is missing
  bool isButton;
};

// In the order resetBinds writes them.
constexpr std::array<Binding, 9> kBindings{{
    {"upBind", "W", "No UP", false},
    {"downBind", "S", "No DOWN", false},
    {"leftBind", "A", "No LEFT", false},
    {"rightBind", "D", "No RIGHT", false},
    {"killBind", "R", "No KILL", false},
    {"gpupBind", "DPAD_UP", "No GUP", true},
    {"gpdownBind", "DPAD_DOWN", "No GDOWN", true},
    {"gpleftBind", "DPAD_LEFT", "No GLEFT", true},
    {"gprightBind", "DPAD_RIGHT", "No GRIGHT", true},
}};

const Binding* bindingOf(std::string_view key) {
  for (const Binding& b : kBindings)
    if (key == b.key) return &b;
  return nullptr;
}

// Missing means absent or null, as the slot reads it.
void fillMissing(const Binding& b) {
  if (!settingMissing(b.key)) return;
  writeSetting(b.key, rt::Value(std::string(b.fallback)));
  GX_TRACE(b.missingLine);
}

int32_t lookUp(const rt::StringMap& table, std::string_view name) {
  const rt::Value* v = table.find(std::string(name));
  return v && v->isNumber() ? rt::toInt32Saturating(v->asNumber()) : -1;
}

const rt::StringMap& tableFor(const Binding& b) {
  return b.isButton ? *gx::GxGamepadInputID::fromStringMap : *gx::GxKey::fromStringMap;
}

bool isLane(const Binding& b) { return std::string_view(b.key) != "killBind"; }

// The code a stored name gives, without the fallback; nullopt for a name
// that is not there (null or "?") and, for a lane, one the table does not
// hold: a lane is never left without a key.
std::optional<int32_t> storedCode(const Binding& b) {
  const rt::Value v = savedSetting(b.key);
  if (v.isNull()) return std::nullopt;
  const std::string text = v.toString();
  if (text == "?") return std::nullopt;
  const int32_t code = lookUp(tableFor(b), rt::toUpperCase(text));
  if (code == -1 && isLane(b)) return std::nullopt;
  return code;
}

}  // namespace

int32_t KeyBinds::savedCode(const std::string& saveKey, bool traced) {
  const Binding* b = bindingOf(saveKey);
  if (!b) return -1;
  if (std::optional<int32_t> code = storedCode(*b)) return *code;
  const int32_t fallback = lookUp(tableFor(*b), b->fallback);
  for (const Binding& other : kBindings) {
    if (&other == b || other.isButton != b->isButton) continue;
    if (storedCode(other) == fallback) {
      if (traced) GX_TRACE(std::string("No usable ") + b->key + ", and its default is taken: bound to nothing");
      return -1;
    }
  }
  if (traced) GX_TRACE(std::string("No usable ") + b->key + ": bound to " + b->fallback);
  return fallback;
}

void KeyBinds::keyCheck() {
  for (const Binding& b : kBindings) {
    if (b.isButton || !isLane(b)) continue;
    fillMissing(b);
    // The test is on the stored text as it stands, before any case rule.
    if (savedSetting(b.key).toString().find("NUMPAD") != std::string::npos)
      writeSetting(b.key, rt::Value(std::string(b.fallback)));
  }
  for (const Binding& b : kBindings)
    if (b.isButton) fillMissing(b);
  fillMissing(*bindingOf("killBind"));
  GX_TRACE(savedSetting("leftBind").toString() + "-" + savedSetting("downBind").toString() + "-" +
           savedSetting("upBind").toString() + "-" + savedSetting("rightBind").toString());
}

void KeyBinds::resetBinds() {
  for (const Binding& b : kBindings) writeSetting(b.key, rt::Value(std::string(b.fallback)));
  // Before the players exist there are no bindings to reload.
  if (PlayerSettings::player1) PlayerSettings::player1->controls()->loadKeyBinds();
}

GX_DEFINE_CLASS(KeyBinds, "game.data.KeyBinds") {
  c.staticField("gamepad", &KeyBinds::gamepad)
      .staticMethod("keyCheck", &KeyBinds::keyCheck)
      .staticMethod("resetBinds", &KeyBinds::resetBinds);
}

}  // namespace game
