/*
 * Shows the four lanes' bindings and lets the player change them, as a state machine stepped by
 * update(): "select" moves between rows, "input" puts "?" in the chosen row, "waiting" takes the
 * next press, and "exiting" ignores input while the menu fades. construct() reads the saved
 * settings and create() fills their gaps with defaults, so they run in that order. Keyboard and
 * pad names sit in two parallel lists, and KeyBinds::gamepad decides which one edited() hands out.
 * A new name goes through sweep() and then save() before the state returns to "select".
 */
#include "game/screens/KeyBindMenu.h"

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadButtonList.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/util/GxSave.h"
#include "game/data/KeyBinds.h"
#include "game/data/SavedSetting.h"
#include "game/screens/FieldTween.h"
#include "game/screens/OptionsInput.h"
#include "game/screens/OptionsMenu.h"
#include "runtime/Record.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

using gx::GxKey;

constexpr gx::GxColor KEYBIND_WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor KEYBIND_BLACK = int32_t(0xFF000000);
constexpr int32_t ROWS = 4;
constexpr int32_t START_AFTER = 10;  // updates before START may start a binding
constexpr double BACKDROP_ALPHA = 0.7;
// Held in the binding list itself while a row waits, so textUpdate() shows it without a special
// case; saved() turns it into null on the way out.
const char* const PLACEHOLDER = "?";
// Each row's save keys, in row order.
const char* const KEY_SAVES[ROWS] = {"leftBind", "downBind", "upBind", "rightBind"};
const char* const PAD_SAVES[ROWS] = {"gpleftBind", "gpdownBind", "gpupBind", "gprightBind"};
const std::vector<std::string> PAD_BLACKLIST = {"START", "RIGHT_TRIGGER", "LEFT_TRIGGER"};

rt::Ref<gx::GxGamepad> lastPad() { return gx::GxG::gamepads ? gx::GxG::gamepads->lastActive : nullptr; }

bool listed(const std::vector<std::string>& list, const rt::Value& name) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& entry) { return name == rt::Value(entry); });
}

// The sweep of a binding: a row holding the name loses it; a row holding a
// blacklisted name is cleared and ends the binding (false: nothing bound).
bool sweep(std::vector<rt::Value>& bound, const std::string& name, const std::vector<std::string>& blacklist) {
  // Rows are checked in order and the loop stops at the first blacklisted one, so the rows after
  // it keep their names. With rows A, S, W, D and the name S, the second row becomes null and the
  // result is true.
  for (rt::Value& entry : bound) {
    // The blacklist test needs the row's former name, which the line below may just have cleared
    // from the entry.
    const rt::Value old = entry;
    if (old == rt::Value(name)) entry = rt::Value();
    if (listed(blacklist, old)) {
      entry = rt::Value();
      return false;
    }
  }
  return true;
}

// The placeholder is no name: it is stored as a cleared binding.
rt::Value saved(const rt::Value& binding) { return binding == rt::Value(PLACEHOLDER) ? rt::Value() : binding; }

void formatText(gx::GxText& text, int32_t size) {
  text.scrollFactor->set(0, 0);
  text.setFormat(std::string("VCR OSD Mono"), size, KEYBIND_WHITE, std::string("center"), gx::GxTextBorderStyle::OUTLINE,
                 KEYBIND_BLACK);
  text.set_borderSize(2);
  text.set_borderQuality(3);
}

}  // namespace

void KeyBindMenu::construct(gx::GxColor bgColor) {
  keyText = {"LEFT", "DOWN", "UP", "RIGHT"};
  defaultKeys = {"A", "S", "W", "D"};
  defaultGpKeys = {"DPAD_LEFT", "DPAD_DOWN", "DPAD_UP", "DPAD_RIGHT"};
  curSelected = 0;
  keys.clear();
  gpKeys.clear();
  for (const char* key : KEY_SAVES) keys.push_back(savedSetting(key));
  for (const char* key : PAD_SAVES) gpKeys.push_back(savedSetting(key));
  tempKey = rt::Value("");
  blacklist = {"ESCAPE", "ENTER", "BACKSPACE", "SPACE", "TAB"};
  state = "select";
  frames = 0;
  gx::GxSubState::construct(bgColor);
}

std::string KeyBindMenu::infoFor(bool gamepad) {
  const std::string mode = gamepad ? "GAMEPAD" : "KEYBOARD";
  const std::string keep = gamepad ? "RIGHT Trigger" : "Escape";
  const std::string leave = gamepad ? "LEFT Trigger" : "Backspace";
  const std::string change = gamepad ? "START To change a keybind" : "";
  return "Current Mode: " + mode + ". Press TAB to switch\n(" + keep + " to save, " + leave +
         " to leave without saving. " + change + ")";
}

// Null bindings become defaults before textUpdate() first prints them. The backdrop is added ahead
// of both texts so that they are drawn over it, and all three start at alpha 0 for the fade in.
void KeyBindMenu::create() {
  for (int32_t i = 0; i < ROWS; ++i) {
    if (keys[size_t(i)].isNull()) keys[size_t(i)] = rt::Value(defaultKeys[size_t(i)]);
    if (gpKeys[size_t(i)].isNull()) gpKeys[size_t(i)] = rt::Value(defaultGpKeys[size_t(i)]);
  }
  keyTextDisplay = rt::New<gx::GxText>(-10, 0, 1280, std::string(), 72);
  formatText(*keyTextDisplay, 42);
  blackBox = rt::New<gx::GxSprite>(0, 0);
  blackBox->makeGraphic(gx::GxG::width, gx::GxG::height, KEYBIND_BLACK);
  add(blackBox);
  infoText = rt::New<gx::GxText>(-10, 580, 1280, infoFor(KeyBinds::gamepad), 72);
  formatText(*infoText, 24);
  infoText->set_alpha(0);
  infoText->screenCenter(gx::GxAxes::X);
  add(infoText);
  add(keyTextDisplay);
  blackBox->set_alpha(0);
  keyTextDisplay->set_alpha(0);
  tweenField(rt::Value(keyTextDisplay), "alpha", 1, 1, "expoInOut");
  tweenField(rt::Value(infoText), "alpha", 1, 1.4, "expoInOut");
  tweenField(rt::Value(blackBox), "alpha", BACKDROP_ALPHA, 1, "expoInOut");
  if (OptionsMenu::instance) OptionsMenu::instance->setAcceptInput(false);
  textUpdate();
  opening_ = true;
  gx::GxSubState::create();
}

// At most one state's step runs per update. ENTER in update N sets "input", update N+1 shows the
// "?", and update N+2 is the first to read a key for the binding, so the ENTER that began it is
// not taken as the answer.
void KeyBindMenu::update(double elapsed) {
  rt::Ref<gx::GxGamepad> pad = lastPad();
  // Counted before the state's step: the count is 10 in the tenth update and 11 in the eleventh,
  // the first in which selectWithPad() accepts START.
  if (frames <= START_AFTER) ++frames;
  if (opening_) {
    opening_ = false;
  } else if (state == "exiting") {
  } else if (state == "input") {
    startInput();
  } else if (state == "select") {
    selectWithKeys();
    if (pad) selectWithPad(*pad);
  } else if (state == "waiting") {
    if (KeyBinds::gamepad && pad) waitForPad(*pad);
    else if (KeyBinds::gamepad) waitForKeyInPadMode();
    else waitForKey();
  } else {
    state = "select";
  }
  // The keyboard handlers rely on this redraw after their change. A pad press alone does not reach
  // it, which is why the pad paths call textUpdate() themselves.
  if (keyJustPressed(GxKey::ANY)) textUpdate();
  gx::GxSubState::update(elapsed);
}

// Returned by reference, so callers write straight into the list. TAB is read only in "select", so
// the menu does not swap lists between startInput() and the end of the binding.
std::vector<rt::Value>& KeyBindMenu::edited() { return KeyBinds::gamepad ? gpKeys : keys; }

// The old name must be copied before the placeholder overwrites it through the reference, as
// cancelOnEscape() restores the row from tempKey.
void KeyBindMenu::startInput() {
  rt::Value& binding = edited()[size_t(curSelected)];
  tempKey = binding;
  binding = rt::Value(PLACEHOLDER);
  textUpdate();
  state = "waiting";
}

void KeyBindMenu::moveSelection(int32_t n) {
  playMenuSound("scrollMenu");
  changeItem(n);
}

void KeyBindMenu::selectWithKeys() {
  if (keyJustPressed(GxKey::UP)) moveSelection(-1);
  if (keyJustPressed(GxKey::DOWN)) moveSelection(1);
  if (keyJustPressed(GxKey::TAB)) toggleMode();
  if (keyJustPressed(GxKey::ENTER)) {
    playMenuSound("scrollMenu");
    state = "input";
  } else if (keyJustPressed(GxKey::ESCAPE)) {
    quit();
  } else if (keyJustPressed(GxKey::BACKSPACE)) {
    reset();
  }
}

void KeyBindMenu::selectWithPad(gx::GxGamepad& pad) {
  if (pad.justPressed->get_DPAD_UP()) {
    moveSelection(-1);
    textUpdate();
  }
  if (pad.justPressed->get_DPAD_DOWN()) {
    moveSelection(1);
    textUpdate();
  }
  if (pad.justPressed->get_START() && frames > START_AFTER) {
    playMenuSound("scrollMenu");
    state = "input";
  } else if (pad.justPressed->get_LEFT_TRIGGER()) {
    quit();
  } else if (pad.justPressed->get_RIGHT_TRIGGER()) {
    reset();
  }
}

void KeyBindMenu::toggleMode() {
  KeyBinds::gamepad = !KeyBinds::gamepad;
  infoText->set_text(infoFor(KeyBinds::gamepad));
  textUpdate();
}

// ESCAPE puts the old binding back in the waiting row; nothing is saved.
bool KeyBindMenu::cancelOnEscape() {
  if (!keyJustPressed(GxKey::ESCAPE)) return false;
  edited()[size_t(curSelected)] = tempKey;
  state = "select";
  playMenuSound("confirmMenu");
  return true;
}

// START is tested ahead of ANY, which it satisfies as well; in the other order START itself would
// be bound instead of the row's default button.
void KeyBindMenu::waitForPad(gx::GxGamepad& pad) {
  cancelOnEscape();
  if (pad.justPressed->get_START()) {
    bindAndSave(defaultGpKeys[size_t(curSelected)], true);
  } else if (pad.justPressed->get_ANY()) {
    const std::optional<std::string> name =
        gx::GxGamepadInputID::toString(pad.mapping->getID(pad.firstJustPressedRawID()));
    GX_TRACE(name.value_or("null"));
    bindAndSave(name.value_or("null"), true);
  }
}

// Pad mode with no pad to answer: ESCAPE puts the pad binding back, ENTER
// binds its default button; other keys wait on.
void KeyBindMenu::waitForKeyInPadMode() {
  if (!cancelOnEscape() && keyJustPressed(GxKey::ENTER)) bindAndSave(defaultGpKeys[size_t(curSelected)], true);
}

// Returning after a cancel keeps ESCAPE from being bound as a key, and ENTER is tested before ANY
// so that it stands for the default.
void KeyBindMenu::waitForKey() {
  if (cancelOnEscape()) return;
  if (keyJustPressed(GxKey::ENTER)) {
    bindAndSave(defaultKeys[size_t(curSelected)], false);
  } else if (keyJustPressed(GxKey::ANY)) {
    const std::vector<rt::Ref<gx::GxInput>> down = gx::GxG::keys->getIsDown();
    const char* name = down.empty() ? nullptr : GxKey::nameOf(down.front()->ID);
    bindAndSave(name ? name : "null", false);
  }
}

// Saving happens even when sweep() refused the name, so the rows it cleared are written too, and a
// row still holding "?" is stored as null.
void KeyBindMenu::bindAndSave(const std::string& name, bool pad) {
  if (pad) addKeyGamepad(name);
  else addKey(name);
  save();
  state = "select";
  if (pad) textUpdate();
}

// The sweep takes the name from its old row before the selected row receives it; the other way
// round it would clear the new binding. Pressing W for the LEFT row with the defaults in place
// makes UP null and LEFT W.
void KeyBindMenu::addKey(const std::string& r) {
  const std::vector<std::string> local = blacklist;
  std::vector<rt::Value> names(local.begin(), local.end());
  GX_TRACE(rt::Value(rt::newArray(std::move(names))).toString());
  if (!sweep(keys, r, local)) return;
  // The test looks for a part of the name, so it catches each key whose name contains NUMPAD. The
  // sweep has already run, so another row holding that name has lost it.
  if (r.find("NUMPAD") != std::string::npos) {
    keys[size_t(curSelected)] = rt::Value();
    return;
  }
  keys[size_t(curSelected)] = rt::Value(r);
  playMenuSound("scrollMenu");
}

void KeyBindMenu::addKeyGamepad(const std::string& r) {
  if (!sweep(gpKeys, r, PAD_BLACKLIST)) return;
  gpKeys[size_t(curSelected)] = rt::Value(r);
  playMenuSound("scrollMenu");
}

void KeyBindMenu::save() {
  for (int32_t i = 0; i < ROWS; ++i) {
    writeSetting(KEY_SAVES[i], saved(keys[size_t(i)]));
    writeSetting(PAD_SAVES[i], saved(gpKeys[size_t(i)]));
  }
  if (gx::GxG::save) gx::GxG::save->flush();
  if (Controls* controls = playerControls()) controls->loadKeyBinds();
}

void KeyBindMenu::reset() {
  for (int32_t i = 0; i < ROWS; ++i) keys[size_t(i)] = rt::Value(defaultKeys[size_t(i)]);
  quit();
}

// The state changes first, so later updates read no keys during the fade and cannot start a second
// quit.
void KeyBindMenu::quit() {
  state = "exiting";
  save();
  if (OptionsMenu::instance) OptionsMenu::instance->setAcceptInput(true);
  // The closure holds its own reference, so the menu stays alive until the tween has called
  // close(). The backdrop fades over 1.1 against 1 for the texts, so the texts are gone before the
  // menu closes.
  rt::Ref<KeyBindMenu> self(this);
  tweenField(rt::Value(keyTextDisplay), "alpha", 0, 1, "expoInOut");
  tweenField(rt::Value(blackBox), "alpha", 0, 1.1, "expoInOut", rt::fn([self](rt::Args) -> rt::Value {
               self->close();
               return {};
             }));
  tweenField(rt::Value(infoText), "alpha", 0, 1, "expoInOut");
}

// Steps of one wrap round: 3 + 1 gives 4 and becomes 0, while 0 - 1 becomes 3. A larger step past
// an end lands on the opposite end too.
void KeyBindMenu::changeItem(int32_t n) {
  curSelected += n;
  if (curSelected > ROWS - 1) curSelected = 0;
  if (curSelected < 0) curSelected = ROWS - 1;
}

void KeyBindMenu::textUpdate() {
  std::string text = "\n\n";
  for (int32_t i = 0; i < ROWS; ++i) {
    const std::string prefix = i == curSelected ? "> " : "  ";
    const std::string& label = keyText[size_t(i)];
    if (KeyBinds::gamepad) {
      GX_TRACE(gpKeys[size_t(i)].toString());
      text += prefix + label + ": " + gpKeys[size_t(i)].toString() + "\n";
      continue;
    }
    // A key equal to its row's label is the arrow already named at the end, so it is left out: the
    // LEFT row bound to A reads "LEFT: A / LEFT ARROW", bound to LEFT only "LEFT: LEFT ARROW".
    const rt::Value& key = keys[size_t(i)];
    text += prefix + label + ": " + (key == rt::Value(label) ? std::string() : key.toString() + " / ") + label +
            " ARROW\n";
  }
  keyTextDisplay->set_text(text);
  keyTextDisplay->screenCenter();
}

// The default of 0 for the constructor repeats the one in construct()'s declaration, so the two
// must change together.
GX_DEFINE_CLASS(KeyBindMenu, "game.screens.KeyBindMenu") {
  c.field("keyTextDisplay", &KeyBindMenu::keyTextDisplay)
      .field("keyText", &KeyBindMenu::keyText)
      .field("defaultKeys", &KeyBindMenu::defaultKeys)
      .field("defaultGpKeys", &KeyBindMenu::defaultGpKeys)
      .field("curSelected", &KeyBindMenu::curSelected)
      .field("keys", &KeyBindMenu::keys)
      .field("gpKeys", &KeyBindMenu::gpKeys)
      .field("tempKey", &KeyBindMenu::tempKey)
      .field("blacklist", &KeyBindMenu::blacklist)
      .field("blackBox", &KeyBindMenu::blackBox)
      .field("infoText", &KeyBindMenu::infoText)
      .field("state", &KeyBindMenu::state)
      .field("frames", &KeyBindMenu::frames)
      .method("create", &KeyBindMenu::create)
      .method("update", &KeyBindMenu::update)
      .method("textUpdate", &KeyBindMenu::textUpdate)
      .method("save", &KeyBindMenu::save)
      .method("reset", &KeyBindMenu::reset)
      .method("quit", &KeyBindMenu::quit)
      .method("addKey", &KeyBindMenu::addKey)
      .method("addKeyGamepad", &KeyBindMenu::addKeyGamepad)
      .method("changeItem", &KeyBindMenu::changeItem)
      .constructor<gx::GxColor>({rt::Value(0)});
}

}  // namespace game
