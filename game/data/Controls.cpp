/*
 * Binds keyboard keys and gamepad buttons to named digital actions, following the codes in the
 * save. Construction makes the actions, adds them to the set and indexes them by name, and then
 * loadKeyBinds clears old bindings and makes the new ones. Calls that address a control go through
 * one table that turns it into its held, pressed and released actions, while removal by device
 * sweeps the set's whole action list. gamepadsAdded records pad ids beside the bindings and has to
 * be updated with them; keyboardScheme is merged and kept but takes no part in choosing bindings.
 */
#include "game/data/Controls.h"

#include <algorithm>
#include <array>

#include "engine/core/GxG.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/input/GxKey.h"
#include "engine/input/actions/GxActionManager.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "game/data/KeyBinds.h"
#include "runtime/Error.h"
#include "runtime/TextCase.h"

namespace game {

namespace {

using S = gx::GxInputStatus;

// An action field with its action's name and its own, in declaration order
// (the set's order).
struct ActionField {
  // A pointer to member, so one static table serves each Controls object: this->*field picks that
  // object's own action.
  Controls::Action Controls::* field;
  const char* name;
  const char* fieldName;
};

// The bound actions of each control, in order; the first is its main action.
struct BoundAction {
  // Null marks an unused place: a row has room for three actions, and a control such as ACCEPT
  // fills one.
  Controls::Action Controls::* field = nullptr;
  int32_t trigger = 0;
};
using BoundRow = std::array<BoundAction, 3>;

// Pad button ids and key codes the fixed bindings use.
constexpr int32_t PAD_A = 0, PAD_B = 1, PAD_Y = 3, PAD_START = 7;
constexpr int32_t DPAD_UP = 11, DPAD_DOWN = 12, DPAD_LEFT = 13, DPAD_RIGHT = 14;
constexpr int32_t STICK_UP = 34, STICK_RIGHT = 35, STICK_DOWN = 36, STICK_LEFT = 37;
constexpr int32_t KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_SPACE = 32;
constexpr int32_t KEY_LEFT = 37, KEY_UP = 38, KEY_RIGHT = 39, KEY_DOWN = 40, KEY_P = 80, KEY_Z = 90;

bool holds(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Removes one match at most, so an id listed twice stays listed once.
void eraseFirst(std::vector<int32_t>& list, int32_t v) {
  auto it = std::find(list.begin(), list.end(), v);
  if (it != list.end()) list.erase(it);
}

// Removes, last to first and without destroying, the bindings `drop` selects.
template <class Pred>
void removeFrom(gx::GxAction& action, Pred drop) {
  if (!action.inputs) return;
  // Goes backwards because removing an entry shifts only those after it, which have been visited.
  // The test comes before the decrement, so an empty list runs no pass and the unsigned index
  // never wraps inside the body.
  for (size_t i = action.inputs->size(); i-- > 0;) {
    // A counted reference of its own, so the binding outlives its place in the list while remove
    // runs.
    rt::Ref<gx::GxActionInput> input = (*action.inputs)[i];
    if (input && drop(*input)) action.remove(input, false);
  }
}

// A code that the table lacks becomes the text "null" instead of failing.
std::string nameIn(const rt::IntMap& table, int32_t code) {
  const rt::Value* v = table.find(code);
  return v ? v->toString() : "null";
}

}  // namespace

// The action fields' tables: in a nested class, so they may name the
// private fields.
struct Controls::Fields {
  // The second column is the name the action has in the set and in byName, the third the name
  // scripts see the field under: "up-press" and "_upP" are the same action. The array size must
  // match the rows, since a short list would leave null entries that the loops over it then use.
  static constexpr std::array<ActionField, 17> actions{{
      {&Controls::_up, "up", "_up"},
      {&Controls::_left, "left", "_left"},
      {&Controls::_right, "right", "_right"},
      {&Controls::_down, "down", "_down"},
      {&Controls::_upP, "up-press", "_upP"},
      {&Controls::_leftP, "left-press", "_leftP"},
      {&Controls::_rightP, "right-press", "_rightP"},
      {&Controls::_downP, "down-press", "_downP"},
      {&Controls::_upR, "up-release", "_upR"},
      {&Controls::_leftR, "left-release", "_leftR"},
      {&Controls::_rightR, "right-release", "_rightR"},
      {&Controls::_downR, "down-release", "_downR"},
      {&Controls::_accept, "accept", "_accept"},
      {&Controls::_back, "back", "_back"},
      {&Controls::_pause, "pause", "_pause"},
      {&Controls::_reset, "reset", "_reset"},
      {&Controls::_cheat, "cheat", "_cheat"},
  }};

  // Rows stand in the order of the Control enum, because the control's number is the index. The
  // first column is what getActionFromControl returns, so for UP that is the held action, not the
  // press.
  static constexpr std::array<BoundRow, kControlCount> bound{{
      {{{&Controls::_up, S::PRESSED}, {&Controls::_upP, S::JUST_PRESSED}, {&Controls::_upR, S::JUST_RELEASED}}},
      {{{&Controls::_left, S::PRESSED}, {&Controls::_leftP, S::JUST_PRESSED}, {&Controls::_leftR, S::JUST_RELEASED}}},
      {{{&Controls::_right, S::PRESSED}, {&Controls::_rightP, S::JUST_PRESSED}, {&Controls::_rightR, S::JUST_RELEASED}}},
      {{{&Controls::_down, S::PRESSED}, {&Controls::_downP, S::JUST_PRESSED}, {&Controls::_downR, S::JUST_RELEASED}}},
      {{{&Controls::_reset, S::JUST_PRESSED}}},
      {{{&Controls::_accept, S::JUST_PRESSED}}},
      {{{&Controls::_back, S::JUST_PRESSED}}},
      {{{&Controls::_pause, S::JUST_PRESSED}}},
      {{{&Controls::_cheat, S::JUST_PRESSED}}},
  }};
};

void Controls::construct(std::string name0, KeyboardScheme scheme) {
  (void)scheme;  // the bindings come from the save alone
  keyboardScheme = KeyboardScheme::none();
  gamepadsAdded.clear();
  byName = rt::New<rt::StringMap>();
  for (const ActionField& a : Fields::actions) this->*a.field = rt::New<gx::GxActionDigital>(std::string(a.name));
  // The set has to be constructed before the actions are added to it.
  gx::GxActionSet::construct(std::move(name0), rt::newArray(), rt::newArray());
  for (const ActionField& a : Fields::actions) add(this->*a.field);
  // Reads the set's own list, so it must follow the adds. checkByName and copyFrom find actions
  // through this map.
  for (const rt::Value& v : digitalActions->items)
    if (auto* action = v.as<gx::GxAction>()) byName->set(action->name, v);
  // Comes last because forEachBound passes over null fields silently: called before the actions
  // exist, it would bind nothing.
  loadKeyBinds();
}

void Controls::loadKeyBinds() {
  // Old keyboard bindings go first, or each reload would stack new ones on top of them.
  removeKeyboard();
  if (!gamepadsAdded.empty()) removeGamepad();
  KeyBinds::keyCheck();
  const GamepadMap pad{
      {Control::UP, {KeyBinds::savedCode("gpupBind")}},
      {Control::LEFT, {KeyBinds::savedCode("gpleftBind")}},
      {Control::DOWN, {KeyBinds::savedCode("gpdownBind")}},
      {Control::RIGHT, {KeyBinds::savedCode("gprightBind")}},
      {Control::ACCEPT, {PAD_A}},
      {Control::BACK, {PAD_B}},
      {Control::PAUSE, {PAD_START}},
  };
  // addGamepad takes an earlier 0 out of gamepadsAdded before appending it, so a reload does not
  // lengthen the list. The map is read during the call and not kept, so a local one will do.
  addGamepad(0, &pad);
  bindKeys(Control::UP, {KeyBinds::savedCode("upBind"), KEY_UP});
  bindKeys(Control::DOWN, {KeyBinds::savedCode("downBind"), KEY_DOWN});
  bindKeys(Control::LEFT, {KeyBinds::savedCode("leftBind"), KEY_LEFT});
  bindKeys(Control::RIGHT, {KeyBinds::savedCode("rightBind"), KEY_RIGHT});
  bindKeys(Control::ACCEPT, {KEY_Z, KEY_SPACE, KEY_ENTER});
  bindKeys(Control::BACK, {KEY_BACKSPACE, KEY_ESCAPE});
  // ENTER is also bound to ACCEPT and ESCAPE to BACK, so one press of either sets off two actions;
  // a screen that reads both controls decides by the order of its checks.
  bindKeys(Control::PAUSE, {KEY_P, KEY_ENTER, KEY_ESCAPE});
  bindKeys(Control::RESET, {KeyBinds::savedCode("killBind")});
}

// With both arguments passed over, a call is a full reload from the save, gamepad 0 included.
void Controls::setKeyboardScheme(KeyboardScheme scheme, bool reset) {
  (void)scheme, (void)reset;
  loadKeyBinds();
}

// Calls fn once for each action of the control, with the input state that sets it off: three times
// for UP, once for ACCEPT. A number outside the enum gives no call; a negative one becomes a huge
// size_t and fails the same test.
void Controls::forEachBound(Control control, const std::function<void(gx::GxActionDigital&, int32_t)>& fn) {
  const auto index = size_t(control);
  if (index >= Fields::bound.size()) return;
  for (const BoundAction& b : Fields::bound[index])
    if (b.field && this->*b.field) fn(*(this->*b.field), b.trigger);
}

// Each key is bound once per action, so two keys on UP make six bindings.
void Controls::bindKeys(Control control, const std::vector<int32_t>& keys) {
  forEachBound(control, [&](gx::GxActionDigital& a, int32_t state) { addKeys(a, keys, state); });
}

// The state is not compared, so the keys leave the control's actions whatever state they were
// bound with.
void Controls::unbindKeys(Control control, const std::vector<int32_t>& keys) {
  forEachBound(control, [&](gx::GxActionDigital& a, int32_t) { removeKeys(a, keys); });
}

void Controls::bindButtons(Control control, int32_t id, const std::vector<int32_t>& buttons) {
  forEachBound(control, [&](gx::GxActionDigital& a, int32_t state) { addButtons(a, buttons, state, id); });
}

void Controls::unbindButtons(Control control, int32_t id, const std::vector<int32_t>& buttons) {
  forEachBound(control, [&](gx::GxActionDigital& a, int32_t) { removeButtons(a, id, buttons); });
}

// A null map is allowed and binds nothing, so a pad can be recorded without buttons.
void Controls::bindMap(int32_t id, const GamepadMap* map) {
  if (!map) return;
  for (const auto& [control, buttons] : *map) bindButtons(control, id, buttons);
}

// Moves an id that is already listed to the end instead of adding it again.
void Controls::addGamepad(int32_t id, const GamepadMap* map) {
  eraseFirst(gamepadsAdded, id);
  gamepadsAdded.push_back(id);
  bindMap(id, map);
}

// Appends without looking for an earlier entry, unlike addGamepad, so an id can be listed more
// than once.
void Controls::addGamepadLiteral(int32_t id, const GamepadMap* map) {
  gamepadsAdded.push_back(id);
  bindMap(id, map);
}

// A fixed layout, independent of the save: directions come from both the d-pad and the stick, and
// RESET gets a button, which the pad map in loadKeyBinds does not give it.
void Controls::addDefaultGamepad(int32_t id) {
  gamepadsAdded.push_back(id);
  bindButtons(Control::ACCEPT, id, {PAD_A});
  bindButtons(Control::BACK, id, {PAD_B});
  bindButtons(Control::UP, id, {DPAD_UP, STICK_UP});
  bindButtons(Control::DOWN, id, {DPAD_DOWN, STICK_DOWN});
  bindButtons(Control::LEFT, id, {DPAD_LEFT, STICK_LEFT});
  bindButtons(Control::RIGHT, id, {DPAD_RIGHT, STICK_RIGHT});
  bindButtons(Control::PAUSE, id, {PAD_START});
  bindButtons(Control::RESET, id, {PAD_Y});
}

// Sweeps the set's list rather than the control table, so an action added to the set from
// elsewhere is covered too.
void Controls::removeWhere(const std::function<bool(const gx::GxActionInput&)>& drop) {
  if (!digitalActions) return;
  for (const rt::Value& v : digitalActions->items)
    if (auto* action = v.as<gx::GxAction>()) removeFrom(*action, drop);
}

void Controls::removeGamepad(int32_t id) {
  // isGamepad takes the id ALL as a match for each gamepad, so that id clears the bindings of all
  // pads in one sweep.
  removeWhere([id](const gx::GxActionInput& b) { return isGamepad(b, id); });
  eraseFirst(gamepadsAdded, id);
}

void Controls::removeKeyboard() {
  removeWhere([](const gx::GxActionInput& b) { return b.device == gx::GxInputDevice::KEYBOARD; });
}

void Controls::removeDevice(Device device) {
  if (device.kind() == Device::Kind::Keys) setKeyboardScheme(KeyboardScheme::none());
  else removeGamepad(device.id());
}

void Controls::replaceBinding(Control control, Device device, std::optional<int32_t> toAdd,
                              std::optional<int32_t> toRemove) {
  // Equal arguments, two empty ones included, change nothing. Otherwise an empty toAdd makes this
  // a plain removal and an empty toRemove a plain addition.
  if (toAdd == toRemove) return;
  if (device.kind() == Device::Kind::Keys) {
    if (toRemove) unbindKeys(control, {*toRemove});
    if (toAdd) bindKeys(control, {*toAdd});
  } else {
    if (toRemove) unbindButtons(control, device.id(), {*toRemove});
    if (toAdd) bindButtons(control, device.id(), {*toAdd});
  }
}

// Takes a plain number so that values from scripts and tokens are range-checked here; 0 to 8 are
// valid. The caller gets a borrowed pointer, as the field keeps ownership.
gx::GxActionDigital* Controls::getActionFromControl(int32_t control) {
  if (control < 0 || control >= kControlCount) return nullptr;
  return (this->*Fields::bound[size_t(control)][0].field).get();
}

bool Controls::checkByName(const std::string& name) {
  // A name that leads to no action gives false, the same answer as an action that is not set off.
  auto* action = byName->get(name).as<gx::GxAction>();
  return action && action->check();
}

rt::Ref<rt::Array> Controls::getInputsFor(Control control, Device device, rt::Ref<rt::Array> list) {
  // A list passed in is appended to and handed back, so the inputs of several controls can be
  // gathered in one.
  if (!list) list = rt::newArray();
  // Reading the main action is enough for bindings made by control, since bindKeys and bindButtons
  // give the same inputs to the press and release actions.
  gx::GxActionDigital* action = getActionFromControl(int32_t(control));
  if (!action || !action->inputs) return list;
  for (const auto& b : *action->inputs) {
    const bool match = device.kind() == Device::Kind::Keys ? b->device == gx::GxInputDevice::KEYBOARD
                                                             : b->deviceID == device.id();
    if (match) list->push(rt::Value(b->inputID));
  }
  return list;
}

// Names the first binding alone, so the order of the action's input list decides the text. No
// bindings gives empty text, and a device other than keyboard or gamepad throws.
std::string Controls::getDialogueName(const gx::GxAction& action) {
  if (!action.inputs || action.inputs->empty()) return "";
  const gx::GxActionInput& b = *action.inputs->front();
  switch (b.device) {
    case gx::GxInputDevice::KEYBOARD: return "[" + nameIn(*gx::GxKey::toStringMap, b.inputID) + "]";
    case gx::GxInputDevice::GAMEPAD: return "(" + nameIn(*gx::GxGamepadInputID::toStringMap, b.inputID) + ")";
    default: throw rt::Error(rt::Value("unhandled device: " + std::string(gx::inputDeviceName(b.device))));
  }
}

std::string Controls::getDialogueNameFromToken(const std::string& token) {
  // Upper-cased first, so "accept" and "Accept" both find ACCEPT; a token that names no control
  // gives empty text.
  const rt::Value control = rt::EnumTraits<Control>::info().find(rt::toUpperCase(token));
  auto* member = control.as<rt::EnumValue>();
  if (!member) return "";
  gx::GxActionDigital* action = getActionFromControl(member->index());
  return action ? getDialogueName(*action) : "";
}

// Pairs actions by name and adds the other set's bindings to those already here; nothing is
// removed. Without a device all bindings are taken, with one only those isDevice accepts. Names
// that this set lacks are passed over.
void Controls::copyFrom(Controls* other, std::optional<Device> device) {
  if (!other) return;
  for (const auto& [name, value] : other->byName->entries()) {
    auto* from = value.as<gx::GxAction>();
    auto* to = byName->get(name).as<gx::GxActionDigital>();
    if (!from || !to || !from->inputs) continue;
    // A copy: adding may not reach the other list, but stay safe if it did.
    const std::vector<rt::Ref<gx::GxActionInput>> bindings = *from->inputs;
    for (const auto& b : bindings)
      if (!device || isDevice(*b, *device)) to->add(b);
  }
  // The bookkeeping follows the same filter: a full copy merges pad ids and the scheme, a keyboard
  // copy the scheme alone, a pad copy that pad's id.
  if (!device) {
    for (int32_t id : other->gamepadsAdded)
      if (!holds(gamepadsAdded, id)) gamepadsAdded.push_back(id);
    mergeKeyboardScheme(other->keyboardScheme);
  } else if (device->kind() == Device::Kind::Keys) {
    mergeKeyboardScheme(other->keyboardScheme);
  } else {
    gamepadsAdded.push_back(device->id());
  }
}

void Controls::copyTo(Controls& other, std::optional<Device> device) { other.copyFrom(this, device); }

// None changes nothing, the first other scheme is taken as it is, and a further one turns the
// result into Custom: from None, merging Solo gives Solo, and merging Duo after that gives Custom.
void Controls::mergeKeyboardScheme(KeyboardScheme scheme) {
  if (scheme.kind() == KeyboardScheme::Kind::None) return;
  keyboardScheme = keyboardScheme.kind() == KeyboardScheme::Kind::None ? scheme : KeyboardScheme::custom();
}

// Each call adds another manager, so it belongs in start-up, once GxG::inputs exists.
void Controls::init() {
  gx::GxG::inputs->add(rt::New<gx::GxActionManager>());
}

void Controls::addKeys(gx::GxActionDigital& action, const std::vector<int32_t>& keys, int32_t state) {
  for (int32_t key : keys) action.addKey(key, state);
}

void Controls::addButtons(gx::GxActionDigital& action, const std::vector<int32_t>& buttons, int32_t state,
                          int32_t id) {
  for (int32_t button : buttons) action.addGamepad(button, state, id);
}

void Controls::removeKeys(gx::GxAction& action, const std::vector<int32_t>& keys) {
  // The device test is needed because codes overlap: 13 is KEY_ENTER on the keyboard and DPAD_LEFT
  // on a pad.
  removeFrom(action, [&](const gx::GxActionInput& b) {
    return b.device == gx::GxInputDevice::KEYBOARD && holds(keys, b.inputID);
  });
}

void Controls::removeButtons(gx::GxAction& action, int32_t id, const std::vector<int32_t>& buttons) {
  // The pad id is tested as well, so the same button bound for another pad stays.
  removeFrom(action, [&](const gx::GxActionInput& b) { return isGamepad(b, id) && holds(buttons, b.inputID); });
}

bool Controls::isDevice(const gx::GxActionInput& binding, Device device) {
  if (device.kind() == Device::Kind::Keys) return binding.device == gx::GxInputDevice::KEYBOARD;
  return isGamepad(binding, device.id());
}

bool Controls::isGamepad(const gx::GxActionInput& binding, int32_t id) {
  // The device type is tested first, so that ALL covers gamepads without also matching keyboard
  // bindings.
  return binding.device == gx::GxInputDevice::GAMEPAD && (id == gx::GxInputDeviceID::ALL || id == binding.deviceID);
}

// The form scripts call, with the control as a number. A number out of range or a value that is no
// Device returns the given list unchanged, or a new empty one.
rt::Value Controls::byNameInputsFor(int32_t control, const rt::Value& device, rt::Ref<rt::Array> list) {
  std::optional<Device> d = Device::fromValue(device);
  if (control < 0 || control >= kControlCount || !d) return rt::Value(list ? list : rt::newArray());
  return rt::Value(getInputsFor(Control(control), *d, std::move(list)));
}

// A value that is no Device becomes an empty optional, which copyFrom reads as no filter, so a
// script that passes null copies the bindings of all devices.
void Controls::byNameCopyFrom(Controls* other, const rt::Value& device) { copyFrom(other, Device::fromValue(device)); }
void Controls::byNameCopyTo(Controls* other, const rt::Value& device) {
  if (other) copyTo(*other, Device::fromValue(device));
}
// Here a value of the wrong kind does nothing, since there is no scheme to merge.
void Controls::byNameMerge(const rt::Value& scheme) {
  if (std::optional<KeyboardScheme> s = KeyboardScheme::fromValue(scheme)) mergeKeyboardScheme(*s);
}
void Controls::byNameRemoveDevice(const rt::Value& device) {
  if (std::optional<Device> d = Device::fromValue(device)) removeDevice(*d);
}

GX_DEFINE_CLASS(Controls, "game.data.Controls") {
  c.property("UP", &Controls::get_UP)
      .property("LEFT", &Controls::get_LEFT)
      .property("RIGHT", &Controls::get_RIGHT)
      .property("DOWN", &Controls::get_DOWN)
      .property("UP_P", &Controls::get_UP_P)
      .property("LEFT_P", &Controls::get_LEFT_P)
      .property("RIGHT_P", &Controls::get_RIGHT_P)
      .property("DOWN_P", &Controls::get_DOWN_P)
      .property("UP_R", &Controls::get_UP_R)
      .property("LEFT_R", &Controls::get_LEFT_R)
      .property("RIGHT_R", &Controls::get_RIGHT_R)
      .property("DOWN_R", &Controls::get_DOWN_R)
      .property("ACCEPT", &Controls::get_ACCEPT)
      .property("BACK", &Controls::get_BACK)
      .property("PAUSE", &Controls::get_PAUSE)
      .property("RESET", &Controls::get_RESET)
      .property("CHEAT", &Controls::get_CHEAT);
  // Uses the same table as construct, so an action added there is exposed to scripts with no
  // change here.
  for (const ActionField& a : Fields::actions) c.field(a.fieldName, a.field);
  c.field("byName", &Controls::byName)
      .field("gamepadsAdded", &Controls::gamepadsAdded)
      .property("keyboardScheme", &Controls::byNameScheme)
      .method("loadKeyBinds", &Controls::loadKeyBinds)
      .method("removeKeyboard", &Controls::removeKeyboard)
      .method("removeGamepad", &Controls::removeGamepad, {rt::Value(gx::GxInputDeviceID::ALL)})
      .method("removeDevice", &Controls::byNameRemoveDevice)
      .method("addDefaultGamepad", &Controls::addDefaultGamepad)
      .method("checkByName", &Controls::checkByName)
      .method("getDialogueName", &Controls::byNameDialogueName)
      .method("getDialogueNameFromToken", &Controls::getDialogueNameFromToken)
      .method("getInputsFor", &Controls::byNameInputsFor)
      .method("copyFrom", &Controls::byNameCopyFrom)
      .method("copyTo", &Controls::byNameCopyTo)
      .method("mergeKeyboardScheme", &Controls::byNameMerge)
      .method("update", &Controls::update)
      .staticMethod("init", &Controls::init);
}

}  // namespace game
