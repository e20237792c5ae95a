// The status lists' answers, worked out from the pad when asked.
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadInputID.h"

namespace gx {

using ID = GxGamepadInputID;
using S = GxInputStatus;

namespace {
// The present button at a raw id has the state.
bool rawHasState(const GxGamepad* pad, int32_t rawID, int32_t state) {
  // Raw ids are not all slot numbers: LogitechID::LOGITECH is -5 and OUYAID::HOME is 16777234.
  // Both ends are tested before the array is indexed, so such ids answer false instead of reading
  // outside it.
  if (rawID < 0 || size_t(rawID) >= pad->buttons.size()) return false;
  // A slot inside the array may still be empty. An empty slot has no state at all, so even a
  // question about RELEASED gets false there.
  const auto& b = pad->buttons[size_t(rawID)];
  return b && b->hasState(state);
}
}  // namespace

// Asks about the one status this list holds; check, get_ANY and get_ALL all depend on it.
bool GxBaseGamepadList::checkRaw(int32_t rawID) const { return rawHasState(gamepad, rawID, status); }

// Takes an engine id, not a raw one. ANY and NONE are settled before the mapping is asked, since
// they are query ids without a control behind them; other ids are translated to the pad's raw
// number first.
bool GxBaseGamepadList::check(int32_t id) const {
  if (id == ID::ANY) return gamepad->anyButton(status);
  // NONE is the exact opposite of ANY: true when no button has the list's status, not when some
  // button lacks it.
  if (id == ID::NONE) return !gamepad->anyButton(status);
  return checkRaw(gamepad->mapping->getRawID(id));
}

// Stops at the first button that matches. Each button's own ID is handed to checkRaw, which looks
// the slot up again, so a button's ID has to equal its index in the array. A pad with no buttons
// gives false.
bool GxBaseGamepadList::get_ANY() const {
  for (const auto& b : gamepad->buttons)
    if (b && checkRaw(b->ID)) return true;
  return false;
}

// Looks for a counterexample and stops at the first one. Empty slots are skipped, not counted as
// failures, so a pad with no buttons gives true here and for NONE at the same time.
bool GxBaseGamepadList::get_ALL() const {
  for (const auto& b : gamepad->buttons)
    if (b && !checkRaw(b->ID)) return false;
  return true;
}

bool GxBaseGamepadList::get_NONE() const { return !get_ANY(); }

// Takes the state as an argument, unlike the base list's checkRaw, because checkXY has to ask
// about RELEASED as well as the list's own status.
bool GxGamepadAnalogStateList::checkRaw(int32_t rawID, int32_t state) const {
  return rawHasState(gamepad, rawID, state);
}

// The stick description holds raw axis numbers, and an axis is looked up in the same button array
// under that number. With LogitechID's left stick, x is 0, so slot 0 is asked. An id the mapping
// has no stick for gives false.
bool GxGamepadAnalogStateList::checkX(int32_t id) const {
  const GxGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(id);
  return stick && checkRaw(stick->x, status);
}

bool GxGamepadAnalogStateList::checkY(int32_t id) const {
  const GxGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(id);
  return stick && checkRaw(stick->y, status);
}

// Treats both axes as one stick, so the status must hold for the stick as a whole. In a
// JUST_PRESSED list, x just pressed with y released gives true, but x just pressed while y is
// already held gives false, because the stick had moved before. In a JUST_RELEASED list, x just
// released while y is still held gives false too.
bool GxGamepadAnalogStateList::checkXY(int32_t id) const {
  const GxGamepadAnalogStick* stick = gamepad->mapping->getAnalogStick(id);
  if (!stick) return false;
  // Both axes are asked up front because the branches below need to know which one passed.
  const bool xPassed = checkRaw(stick->x, status);
  const bool yPassed = checkRaw(stick->y, status);
  if (xPassed && yPassed) return true;
  // RELEASED holds in JUST_RELEASED too: the other axis is inside the dead zone.
  if (xPassed) return checkRaw(stick->y, S::RELEASED);
  if (yPassed) return checkRaw(stick->x, S::RELEASED);
  // Neither axis has the status, so the stick does not have it either, even if both axes are at
  // rest.
  return false;
}

bool GxGamepadAnalogStateList::get_LEFT_STICK() const { return checkXY(ID::LEFT_ANALOG_STICK); }
bool GxGamepadAnalogStateList::get_LEFT_STICK_X() const { return checkX(ID::LEFT_ANALOG_STICK); }
bool GxGamepadAnalogStateList::get_LEFT_STICK_Y() const { return checkY(ID::LEFT_ANALOG_STICK); }
bool GxGamepadAnalogStateList::get_RIGHT_STICK() const { return checkXY(ID::RIGHT_ANALOG_STICK); }
bool GxGamepadAnalogStateList::get_RIGHT_STICK_X() const { return checkX(ID::RIGHT_ANALOG_STICK); }
bool GxGamepadAnalogStateList::get_RIGHT_STICK_Y() const { return checkY(ID::RIGHT_ANALOG_STICK); }

// The value lists keep no numbers of their own: each read goes to the pad. An id for a whole stick
// belongs in getXAxis or getYAxis, a single-axis id such as LEFT_TRIGGER in getAxis.
double GxGamepadAnalogValueList::getAxis(int32_t id) const { return gamepad->getAxis(id); }
double GxGamepadAnalogValueList::getXAxis(int32_t id) const { return gamepad->getXAxis(id); }
double GxGamepadAnalogValueList::getYAxis(int32_t id) const { return gamepad->getYAxis(id); }
double GxGamepadAnalogValueList::get_LEFT_STICK_X() const { return gamepad->getXAxis(ID::LEFT_ANALOG_STICK); }
double GxGamepadAnalogValueList::get_LEFT_STICK_Y() const { return gamepad->getYAxis(ID::LEFT_ANALOG_STICK); }
double GxGamepadAnalogValueList::get_RIGHT_STICK_X() const { return gamepad->getXAxis(ID::RIGHT_ANALOG_STICK); }
double GxGamepadAnalogValueList::get_RIGHT_STICK_Y() const { return gamepad->getYAxis(ID::RIGHT_ANALOG_STICK); }
double GxGamepadAnalogValueList::get_LEFT_TRIGGER() const { return gamepad->getAxis(ID::LEFT_TRIGGER); }
double GxGamepadAnalogValueList::get_RIGHT_TRIGGER() const { return gamepad->getAxis(ID::RIGHT_TRIGGER); }
// Read straight from the pad with no test of supportsPointer; the pointer list below makes that
// test first.
double GxGamepadAnalogValueList::get_POINTER_X() const { return gamepad->getAxis(ID::POINTER_X); }
double GxGamepadAnalogValueList::get_POINTER_Y() const { return gamepad->getAxis(ID::POINTER_Y); }

// All three lists share the one pad. Movement is expressed through button states: justMoved asks
// for JUST_PRESSED on the axes and justReleased for JUST_RELEASED.
void GxGamepadAnalogList::construct(GxGamepad* gamepad0) {
  value = rt::New<GxGamepadAnalogValueList>(gamepad0);
  justMoved = rt::New<GxGamepadAnalogStateList>(S::JUST_PRESSED, gamepad0);
  justReleased = rt::New<GxGamepadAnalogStateList>(S::JUST_RELEASED, gamepad0);
}

// Read from the mapping at each call, so a pad given another mapping answers correctly without any
// refresh. The pad must be set before this is asked, though construct allows it to be left null.
bool GxGamepadPointerValueList::get_isSupported() const { return gamepad->mapping->supportsPointer; }
double GxGamepadPointerValueList::get_X() const { return getAxis(ID::POINTER_X); }
double GxGamepadPointerValueList::get_Y() const { return getAxis(ID::POINTER_Y); }
// X and Y come through here as well, so they share the support test. A result of 0 can mean an
// unsupported pointer or a real reading of 0; isSupported tells them apart.
double GxGamepadPointerValueList::getAxis(int32_t id) const { return get_isSupported() ? gamepad->getAxis(id) : 0; }

bool GxGamepadMotionValueList::get_isSupported() const { return gamepad->mapping->supportsMotion; }
double GxGamepadMotionValueList::get_TILT_PITCH() const { return getAxis(ID::TILT_PITCH); }
double GxGamepadMotionValueList::get_TILT_ROLL() const { return getAxis(ID::TILT_ROLL); }
// Works as the pointer list's getAxis does, with supportsMotion as the gate for both tilt values.
double GxGamepadMotionValueList::getAxis(int32_t id) const { return get_isSupported() ? gamepad->getAxis(id) : 0; }

// ANY, ALL and NONE are registered as properties, so each read scans the buttons again; status and
// gamepad are plain fields.
GX_DEFINE_CLASS(GxBaseGamepadList, "gx.input.gamepad.lists.GxBaseGamepadList") {
  c.field("status", &GxBaseGamepadList::status)
      .field("gamepad", &GxBaseGamepadList::gamepad)
      .property("ANY", &GxBaseGamepadList::get_ANY)
      .property("ALL", &GxBaseGamepadList::get_ALL)
      .property("NONE", &GxBaseGamepadList::get_NONE)
      .method("check", &GxBaseGamepadList::check)
      .method("checkRaw", &GxBaseGamepadList::checkRaw)
      .constructor<int32_t, GxGamepad*>();
}

GX_DEFINE_CLASS(GxGamepadButtonList, "gx.input.gamepad.lists.GxGamepadButtonList") {
// Expands once per table row, using only the name: row A becomes c.property("A",
// &GxGamepadButtonList::get_A). A row without a matching getter does not compile.
#define GX_GAMEPAD_LIST_PROPERTY(name_, code_, label_) c.property(#name_, &GxGamepadButtonList::get_##name_);
  GX_GAMEPAD_INPUT_TABLE(GX_GAMEPAD_LIST_PROPERTY)
#undef GX_GAMEPAD_LIST_PROPERTY
  c.constructor<int32_t, GxGamepad*>();
}

GX_DEFINE_CLASS(GxGamepadAnalogStateList, "gx.input.gamepad.lists.GxGamepadAnalogStateList") {
  c.field("gamepad", &GxGamepadAnalogStateList::gamepad)
      .field("status", &GxGamepadAnalogStateList::status)
      .property("LEFT_STICK", &GxGamepadAnalogStateList::get_LEFT_STICK)
      .property("LEFT_STICK_X", &GxGamepadAnalogStateList::get_LEFT_STICK_X)
      .property("LEFT_STICK_Y", &GxGamepadAnalogStateList::get_LEFT_STICK_Y)
      .property("RIGHT_STICK", &GxGamepadAnalogStateList::get_RIGHT_STICK)
      .property("RIGHT_STICK_X", &GxGamepadAnalogStateList::get_RIGHT_STICK_X)
      .property("RIGHT_STICK_Y", &GxGamepadAnalogStateList::get_RIGHT_STICK_Y)
      .method("checkXY", &GxGamepadAnalogStateList::checkXY)
      .method("checkX", &GxGamepadAnalogStateList::checkX)
      .method("checkY", &GxGamepadAnalogStateList::checkY)
      .method("checkRaw", &GxGamepadAnalogStateList::checkRaw)
      .constructor<int32_t, GxGamepad*>();
}

GX_DEFINE_CLASS(GxGamepadAnalogValueList, "gx.input.gamepad.lists.GxGamepadAnalogValueList") {
  c.field("gamepad", &GxGamepadAnalogValueList::gamepad)
      .property("LEFT_STICK_X", &GxGamepadAnalogValueList::get_LEFT_STICK_X)
      .property("LEFT_STICK_Y", &GxGamepadAnalogValueList::get_LEFT_STICK_Y)
      .property("RIGHT_STICK_X", &GxGamepadAnalogValueList::get_RIGHT_STICK_X)
      .property("RIGHT_STICK_Y", &GxGamepadAnalogValueList::get_RIGHT_STICK_Y)
      .property("LEFT_TRIGGER", &GxGamepadAnalogValueList::get_LEFT_TRIGGER)
      .property("RIGHT_TRIGGER", &GxGamepadAnalogValueList::get_RIGHT_TRIGGER)
      .property("POINTER_X", &GxGamepadAnalogValueList::get_POINTER_X)
      .property("POINTER_Y", &GxGamepadAnalogValueList::get_POINTER_Y)
      .method("getAxis", &GxGamepadAnalogValueList::getAxis)
      .method("getXAxis", &GxGamepadAnalogValueList::getXAxis)
      .method("getYAxis", &GxGamepadAnalogValueList::getYAxis)
      .constructor<GxGamepad*>();
}

// These are fields, not properties: the lists made in construct are kept and handed out again at
// each read.
GX_DEFINE_CLASS(GxGamepadAnalogList, "gx.input.gamepad.lists.GxGamepadAnalogList") {
  c.field("value", &GxGamepadAnalogList::value)
      .field("justMoved", &GxGamepadAnalogList::justMoved)
      .field("justReleased", &GxGamepadAnalogList::justReleased)
      .constructor<GxGamepad*>();
}

GX_DEFINE_CLASS(GxGamepadPointerValueList, "gx.input.gamepad.lists.GxGamepadPointerValueList") {
  c.field("gamepad", &GxGamepadPointerValueList::gamepad)
      .property("isSupported", &GxGamepadPointerValueList::get_isSupported)
      .property("X", &GxGamepadPointerValueList::get_X)
      .property("Y", &GxGamepadPointerValueList::get_Y)
      .method("getAxis", &GxGamepadPointerValueList::getAxis)
      .constructor<GxGamepad*>();
}

GX_DEFINE_CLASS(GxGamepadMotionValueList, "gx.input.gamepad.lists.GxGamepadMotionValueList") {
  c.field("gamepad", &GxGamepadMotionValueList::gamepad)
      .property("isSupported", &GxGamepadMotionValueList::get_isSupported)
      .property("TILT_PITCH", &GxGamepadMotionValueList::get_TILT_PITCH)
      .property("TILT_ROLL", &GxGamepadMotionValueList::get_TILT_ROLL)
      .method("getAxis", &GxGamepadMotionValueList::getAxis)
      .constructor<GxGamepad*>();
}

}  // namespace gx
