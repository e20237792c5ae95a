/*
 * Turns a device's control values into button states and axis readings. Each update presses or
 * releases the button of every control by the dead zone, lets stick axes press their direction
 * buttons, and then steps all buttons. Status queries read those buttons, while axis queries read
 * the device directly. The mapping, chosen by model, translates input ids to raw ids and says
 * which axes belong to sticks. The device is not set by construct; until it is, update does
 * nothing and axes read 0.
 */
#include "engine/input/gamepad/GxGamepad.h"

#include <cmath>

#include "engine/input/GxGamepadManager.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/mappings/MFiMapping.h"
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/OUYAMapping.h"
#include "engine/input/gamepad/mappings/PS4Mapping.h"
#include "engine/input/gamepad/mappings/PSVitaMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "engine/input/gamepad/mappings/SwitchProMapping.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "engine/math/GxPoint.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

using ID = GxGamepadInputID;
using S = GxInputStatus;

void GxGamepad::construct(int32_t id0, GxGamepadManager* manager0, std::optional<GxGamepadModel> model0,
                          std::optional<GxGamepadAttachment> attachment0) {
  rt::Object::construct();
  buttons.clear();
  _deadZone = 0.15;
  axisActive = false;
  axis.assign(6, 0.0);
  deadZoneMode = GxGamepadDeadZoneMode::INDEPENDENT_AXES;
  id = id0;
  connected = true;
  manager = manager0;
  pressed = rt::New<GxGamepadButtonList>(S::PRESSED, this);
  released = rt::New<GxGamepadButtonList>(S::RELEASED, this);
  justPressed = rt::New<GxGamepadButtonList>(S::JUST_PRESSED, this);
  justReleased = rt::New<GxGamepadButtonList>(S::JUST_RELEASED, this);
  analog = rt::New<GxGamepadAnalogList>(this);
  motion = rt::New<GxGamepadMotionValueList>(this);
  pointer = rt::New<GxGamepadPointerValueList>(this);
  const GxGamepadModel m = model0.value_or(GxGamepadModel::XINPUT);
  // The attachment must be set before the mapping is made, because createMappingForModel passes
  // this field to the new mapping.
  attachment = attachment0.value_or(GxGamepadAttachment::NONE);
  model = m;
  mapping = createMappingForModel(m);
  // Keeps the model given at construction; set_model changes only the model and the mapping.
  detectedModel = m;
}

std::optional<std::string> GxGamepad::get_name() const {
  if (!_device) return std::nullopt;
  return _device->name;
}

void GxGamepad::update() {
  // Without a device or connection the buttons are not stepped either, so they keep their last
  // state.
  if (!_device || !connected) return;
  const int32_t n = _device->get_numControls();
  const double d = get_deadZone();
  for (int32_t i = 0; i < n; ++i) {
    const double v = _device->getControlAt(i)->value;
    // The pointer stays good even if handleAxisMove below makes more buttons: growing the list
    // moves the references, not the button objects. Null means the control lies beyond kMaxRawID,
    // and it is skipped.
    GxGamepadButton* button = getButton(i);
    if (!button) continue;
    // Must come before the new value is stored, since button->value still holds the last step's
    // reading here. Stored first, old and new would be equal and no threshold crossing would be
    // seen.
    if (isAxisForAnalogStick(i)) handleAxisMove(i, v, button->value);
    button->value = v;
    // The sign is dropped, so an axis pushed either way presses its own button. A magnitude equal
    // to the dead zone changes nothing: with 0.15, a reading of 0.2 presses, 0.15 keeps the state
    // and 0.1 releases.
    const double m = std::fabs(v);
    if (m < d)
      button->release();
    else if (m > d)
      button->press();
  }
  // Runs after the whole pass, so direction buttons pressed by a stick are stepped together with
  // the rest. Empty slots occur because buttons are made only when asked for.
  for (const auto& b : buttons)
    if (b) b->update();
}

// The device is left alone, so the next update takes up its current values again.
void GxGamepad::reset() {
  for (const auto& b : buttons)
    if (b) b->reset();
  for (double& a : axis) a = 0;
}

// The mapping and the device reference stay, so queries by input id can still be made: they find
// no buttons, axes read 0 because connected is false, and the dead zone falls back to the pad's
// own.
void GxGamepad::destroy() {
  connected = false;
  buttons.clear();
  axis.clear();
  manager = nullptr;
}

// Makes the button on first use and grows the list to fit: id 20 on an empty list gives 21 slots
// with only the last filled. The kMaxRawID bound limits that growth. The pad owns the button, and
// destroy lets it go.
GxGamepadButton* GxGamepad::getButton(int32_t rawID) {
  if (!connected || rawID < 0 || rawID > kMaxRawID) return nullptr;
  if (size_t(rawID) >= buttons.size()) buttons.resize(size_t(rawID) + 1);
  auto& slot = buttons[size_t(rawID)];
  if (!slot) slot = rt::New<GxGamepadButton>(rawID);
  return slot.get();
}

// The lookup for queries: unlike getButton it makes nothing, so asking for a state does not change
// the pad.
GxGamepadButton* GxGamepad::buttonAt(int32_t rawID) const {
  if (rawID < 0 || size_t(rawID) >= buttons.size()) return nullptr;
  return buttons[size_t(rawID)].get();
}

bool GxGamepad::anyButton(int32_t state) const {
  for (const auto& b : buttons)
    if (b && b->hasState(state)) return true;
  return false;
}

bool GxGamepad::anyInput() const {
  if (anyButton(S::PRESSED)) return true;
  for (double a : axis)
    if (a != 0) return true;
  return false;
}

// A button not made yet answers false for every state, RELEASED included.
bool GxGamepad::checkStatusRaw(int32_t rawID, int32_t state) const {
  const GxGamepadButton* b = buttonAt(rawID);
  return b && b->hasState(state);
}

bool GxGamepad::checkStatus(int32_t inputID, int32_t state) const {
  // ANY and NONE are handled before the mapping, as they name no single control. NONE is the exact
  // opposite of ANY: it holds when no button has the state, and so also on a pad without buttons.
  if (inputID == ID::ANY) return anyButton(state);
  if (inputID == ID::NONE) return !anyButton(state);
  return checkStatusRaw(mapping->getRawID(inputID), state);
}

// A null list and an empty one both answer false. ANY and NONE may stand in the list and count as
// they do in checkStatus.
bool GxGamepad::checkButtonArrayState(const std::optional<std::vector<int32_t>>& ids, int32_t state) const {
  if (!ids) return false;
  for (int32_t i : *ids)
    if (checkStatus(i, state)) return true;
  return false;
}

// These ids bypass the mapping, so ANY and NONE have no special meaning here.
bool GxGamepad::checkButtonArrayStateRaw(const std::optional<std::vector<int32_t>>& rawIDs, int32_t state) const {
  if (!rawIDs) return false;
  for (int32_t r : *rawIDs)
    if (checkStatusRaw(r, state)) return true;
  return false;
}

bool GxGamepad::anyPressed(const std::optional<std::vector<int32_t>>& ids) const {
  return checkButtonArrayState(ids, S::PRESSED);
}
bool GxGamepad::anyJustPressed(const std::optional<std::vector<int32_t>>& ids) const {
  return checkButtonArrayState(ids, S::JUST_PRESSED);
}
bool GxGamepad::anyJustReleased(const std::optional<std::vector<int32_t>>& ids) const {
  return checkButtonArrayState(ids, S::JUST_RELEASED);
}
bool GxGamepad::anyPressedRaw(const std::optional<std::vector<int32_t>>& rawIDs) const {
  return checkButtonArrayStateRaw(rawIDs, S::PRESSED);
}
bool GxGamepad::anyJustPressedRaw(const std::optional<std::vector<int32_t>>& rawIDs) const {
  return checkButtonArrayStateRaw(rawIDs, S::JUST_PRESSED);
}
bool GxGamepad::anyJustReleasedRaw(const std::optional<std::vector<int32_t>>& rawIDs) const {
  return checkButtonArrayStateRaw(rawIDs, S::JUST_RELEASED);
}

// Compares the current state with two accepted values; a caller that wants one state passes it
// twice. Slots are indexed by raw id, so the lowest matching one wins, and -1 means none.
int32_t GxGamepad::firstRawIDIn(int32_t state, int32_t other) const {
  for (const auto& b : buttons)
    if (b && (b->current == state || b->current == other)) return b->ID;
  return -1;
}

int32_t GxGamepad::firstJustPressedRawID() const { return firstRawIDIn(S::JUST_PRESSED, S::JUST_PRESSED); }
int32_t GxGamepad::firstJustReleasedRawID() const { return firstRawIDIn(S::JUST_RELEASED, S::JUST_RELEASED); }
int32_t GxGamepad::firstPressedRawID() const { return firstRawIDIn(S::RELEASED, S::JUST_RELEASED); }
// When nothing matches, the -1 is passed to the mapping too, so getID decides what the caller
// receives.
int32_t GxGamepad::firstJustPressedID() const { return mapping->getID(firstJustPressedRawID()); }
int32_t GxGamepad::firstJustReleasedID() const { return mapping->getID(firstJustReleasedRawID()); }
int32_t GxGamepad::firstPressedID() const { return mapping->getID(firstPressedRawID()); }

// The reading before any dead zone, taken from the device and not from the buttons, so it does not
// wait for update. An id of -1, an id out of range and a missing, disabled or disconnected device
// all give 0. Only stick axes are flipped; other axes keep the device's sign.
double GxGamepad::getAxisValue(int32_t axisID) const {
  if (axisID == -1) return 0;
  if (!connected || !_device || !_device->enabled || axisID < 0 || axisID > _device->get_numControls() - 1) return 0;
  const double v = _device->getControlAt(axisID)->value;
  return isAxisForAnalogStick(axisID) ? applyAxisFlip(v, axisID) : v;
}

double GxGamepad::applyAxisFlip(double value, int32_t axisID) const {
  return mapping->isAxisFlipped(axisID) ? -value : value;
}

// The axis must exceed the dead zone by itself. What passes is not rescaled: with 0.15, a reading
// of 0.15 gives 0 and 0.16 gives 0.16.
double GxGamepad::getAnalogAxisValueIndependent(int32_t axisID) const {
  const double v = getAxisValue(axisID);
  return std::fabs(v) > get_deadZone() ? v : 0;
}

// Tests the length of both axes together but returns one of them. With x and y at 0.12 and a dead
// zone of 0.15, the length is about 0.17, so x reads 0.12 where the independent test would give 0.
double GxGamepad::getAnalogAxisValueCircular(GxGamepadAnalogStick* stick, int32_t axisID) const {
  if (!stick) return 0;
  const double x = getAxisValue(stick->x);
  const double y = getAxisValue(stick->y);
  const double length = std::sqrt(x * x + y * y);
  return length > get_deadZone() ? getAxisValue(axisID) : 0;
}

// Any mode other than CIRCULAR uses the independent test. The null check covers an input id for
// which the mapping returns no stick.
double GxGamepad::getAnalogXAxisValue(GxGamepadAnalogStick* stick) const {
  if (!stick) return 0;
  return deadZoneMode == GxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->x)
                                                         : getAnalogAxisValueIndependent(stick->x);
}

double GxGamepad::getAnalogYAxisValue(GxGamepadAnalogStick* stick) const {
  if (!stick) return 0;
  return deadZoneMode == GxGamepadDeadZoneMode::CIRCULAR ? getAnalogAxisValueCircular(stick, stick->y)
                                                         : getAnalogAxisValueIndependent(stick->y);
}

double GxGamepad::getXAxis(int32_t inputID) const { return getAnalogXAxisValue(mapping->getAnalogStick(inputID)); }
double GxGamepad::getYAxis(int32_t inputID) const { return getAnalogYAxisValue(mapping->getAnalogStick(inputID)); }

// Raw refers to the id, not the value: the flip for stick axes and the dead zone still apply.
double GxGamepad::getAxisRaw(int32_t axisID) const {
  const double v = getAxisValue(axisID);
  return std::fabs(v) > get_deadZone() ? v : 0;
}

double GxGamepad::getAxis(int32_t inputID) const { return getAxisRaw(mapping->getRawID(inputID)); }

rt::Ref<GxPoint> GxGamepad::getAnalogAxes(int32_t inputID) const {
  return GxPoint::get(getXAxis(inputID), getYAxis(inputID));
}

bool GxGamepad::isAxisForAnalogStick(int32_t axisID) const {
  const auto* l = mapping->leftStick.get();
  const auto* r = mapping->rightStick.get();
  return (l && (l->x == axisID || l->y == axisID)) || (r && (r->x == axisID || r->y == axisID));
}

// The left stick is tried first and wins if both name the axis. The stick belongs to the mapping,
// so the pointer must not be kept across set_model, which replaces the mapping.
GxGamepadAnalogStick* GxGamepad::getAnalogStickByAxis(int32_t axisID) const {
  auto* l = mapping->leftStick.get();
  if (l && (l->x == axisID || l->y == axisID)) return l;
  auto* r = mapping->rightStick.get();
  if (r && (r->x == axisID || r->y == axisID)) return r;
  return nullptr;
}

void GxGamepad::handleAxisMove(int32_t axisID, double newValue, double oldValue) {
  // Buttons store the unflipped reading, so old and new are both turned here; turning only one
  // would fake or hide a crossing.
  if (mapping->isAxisFlipped(axisID)) newValue = -newValue;
  if (mapping->isAxisFlipped(axisID)) oldValue = -oldValue;
  GxGamepadAnalogStick* stick = getAnalogStickByAxis(axisID);
  if (!stick || stick->mode == GxAnalogToDigitalMode::ONLY_ANALOG) return;
  // Both directions are tested on each move because one step can cross both. With a threshold of
  // 0.5, a jump of x from 0.8 to -0.8 releases right in the first call and presses left in the
  // second.
  handleAxisMoveSub(stick, axisID, newValue, oldValue, 1.0);
  handleAxisMoveSub(stick, axisID, newValue, oldValue, -1.0);
}

void GxGamepad::handleAxisMoveSub(GxGamepadAnalogStick* stick, int32_t axisID, double value, double oldValue,
                                  double sign) {
  if (!stick) return;
  // Stays -1 when the axis is not one of the stick's, and getButton answers null for it.
  int32_t direction = -1;
  if (axisID == stick->x)
    direction = sign < 0 ? stick->rawLeft : stick->rawRight;
  else if (axisID == stick->y)
    direction = sign < 0 ? stick->rawUp : stick->rawDown;
  const double t = stick->digitalThreshold;
  // Multiplying by the sign makes the tested side positive, so one threshold serves both. With a
  // threshold of 0.5 and sign -1, a move from 0 to -0.7 gives so = 0 and s = 0.7, which presses
  // left. Only a crossing acts: a stick held at -0.7 presses nothing more.
  const double s = sign * value;
  const double so = sign * oldValue;
  // A NaN passes neither test.
  if (s > t && so <= t) {
    if (GxGamepadButton* b = getButton(direction)) b->press();
  } else if (s <= t && so > t) {
    if (GxGamepadButton* b = getButton(direction)) b->release();
  }
}

// The new mapping takes the current attachment. Buttons are kept by raw id and stay as they are,
// but input ids may now lead to other ones.
GxGamepadModel GxGamepad::set_model(GxGamepadModel value) {
  model = value;
  mapping = createMappingForModel(value);
  return model;
}

// Makes a new mapping on each call and changes nothing in the pad; the caller has to store it. A
// value outside the enum also ends at the XInput mapping.
rt::Ref<GxGamepadMapping> GxGamepad::createMappingForModel(GxGamepadModel value) const {
  using M = GxGamepadModel;
  switch (value) {
    case M::OUYA: return rt::New<OUYAMapping>(attachment);
    case M::PS4: return rt::New<PS4Mapping>(attachment);
    case M::PSVITA: return rt::New<PSVitaMapping>(attachment);
    case M::MAYFLASH_WII_REMOTE: return rt::New<MayflashWiiRemoteMapping>(attachment);
    case M::WII_REMOTE: return rt::New<WiiRemoteMapping>(attachment);
    case M::MFI: return rt::New<MFiMapping>(attachment);
    case M::SWITCH_PRO: return rt::New<SwitchProMapping>(attachment);
    case M::SWITCH_JOYCON_LEFT: return rt::New<SwitchJoyconLeftMapping>(attachment);
    case M::SWITCH_JOYCON_RIGHT: return rt::New<SwitchJoyconRightMapping>(attachment);
    // The kit reports every controller in its one 21-control layout; the
    // Logitech numbering (face buttons on 0 to 3) is not that layout, so a
    // Logitech pad reads it through XInput's mapping, like every other model.
    case M::LOGITECH:
    case M::XINPUT:
    case M::UNKNOWN: break;
  }
  return rt::New<XInputMapping>(attachment);
}

// The mapping is told and not replaced; the field is kept as well for mappings made later by
// set_model.
GxGamepadAttachment GxGamepad::set_attachment(GxGamepadAttachment value) {
  attachment = value;
  mapping->set_attachment(value);
  return attachment;
}

std::optional<std::string> GxGamepad::getInputLabel(int32_t inputID) const { return mapping->getInputLabel(inputID); }

// A global dead zone in the manager overrides the pad's own: with 0.3 there and 0.15 here, every
// test uses 0.3.
double GxGamepad::get_deadZone() const {
  if (manager && manager->globalDeadZone) return *manager->globalDeadZone;
  return _deadZone;
}

// Stores only the pad's own value, which has no effect while the manager has a global one. The
// result is the value given, not the one in force.
double GxGamepad::set_deadZone(double value) {
  _deadZone = value;
  return value;
}

std::string GxGamepad::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("id", id),
                                       LabelValuePair::weak("model", rt::ToValue<GxGamepadModel>::get(model)),
                                       LabelValuePair::weak("deadZone", get_deadZone())});
}

GX_DEFINE_CLASS(GxGamepad, "gx.input.gamepad.GxGamepad") {
  // Model and attachment are registered with their setters, so that writing them by name also
  // brings the mapping up to date. The property deadZone gives the value in force, the field
  // _deadZone the pad's own.
  c.field("id", &GxGamepad::id)
      .field("model", &GxGamepad::model, &GxGamepad::set_model)
      .field("detectedModel", &GxGamepad::detectedModel)
      .field("mapping", &GxGamepad::mapping)
      .field("connected", &GxGamepad::connected)
      .field("attachment", &GxGamepad::attachment, &GxGamepad::set_attachment)
      .property("deadZone", &GxGamepad::get_deadZone, &GxGamepad::set_deadZone)
      .field("deadZoneMode", &GxGamepad::deadZoneMode)
      .field("pressed", &GxGamepad::pressed)
      .field("released", &GxGamepad::released)
      .field("justPressed", &GxGamepad::justPressed)
      .field("justReleased", &GxGamepad::justReleased)
      .field("analog", &GxGamepad::analog)
      .field("motion", &GxGamepad::motion)
      .field("pointer", &GxGamepad::pointer)
      .field("axis", &GxGamepad::axis)
      .field("axisActive", &GxGamepad::axisActive)
      .field("manager", &GxGamepad::manager)
      .field("_deadZone", &GxGamepad::_deadZone)
      .field("_device", &GxGamepad::_device)
      .field("buttons", &GxGamepad::buttons)
      .property("name", &GxGamepad::get_name)
      .method("update", &GxGamepad::update)
      .method("reset", &GxGamepad::reset)
      .method("destroy", &GxGamepad::destroy)
      .method("getButton", &GxGamepad::getButton)
      .method("anyButton", &GxGamepad::anyButton, {rt::Value(GxInputStatus::PRESSED)})
      .method("anyInput", &GxGamepad::anyInput)
      .method("checkStatusRaw", &GxGamepad::checkStatusRaw)
      .method("checkStatus", &GxGamepad::checkStatus)
      .method("checkButtonArrayState", &GxGamepad::checkButtonArrayState)
      .method("checkButtonArrayStateRaw", &GxGamepad::checkButtonArrayStateRaw)
      .method("anyPressed", &GxGamepad::anyPressed)
      .method("anyJustPressed", &GxGamepad::anyJustPressed)
      .method("anyJustReleased", &GxGamepad::anyJustReleased)
      .method("anyPressedRaw", &GxGamepad::anyPressedRaw)
      .method("anyJustPressedRaw", &GxGamepad::anyJustPressedRaw)
      .method("anyJustReleasedRaw", &GxGamepad::anyJustReleasedRaw)
      .method("firstJustPressedRawID", &GxGamepad::firstJustPressedRawID)
      .method("firstJustReleasedRawID", &GxGamepad::firstJustReleasedRawID)
      .method("firstPressedRawID", &GxGamepad::firstPressedRawID)
      .method("firstJustPressedID", &GxGamepad::firstJustPressedID)
      .method("firstJustReleasedID", &GxGamepad::firstJustReleasedID)
      .method("firstPressedID", &GxGamepad::firstPressedID)
      .method("getAxisValue", &GxGamepad::getAxisValue)
      .method("applyAxisFlip", &GxGamepad::applyAxisFlip)
      .method("getAnalogAxisValueIndependent", &GxGamepad::getAnalogAxisValueIndependent)
      .method("getAnalogAxisValueCircular", &GxGamepad::getAnalogAxisValueCircular)
      .method("getAnalogXAxisValue", &GxGamepad::getAnalogXAxisValue)
      .method("getAnalogYAxisValue", &GxGamepad::getAnalogYAxisValue)
      .method("getXAxisRaw", &GxGamepad::getXAxisRaw)
      .method("getYAxisRaw", &GxGamepad::getYAxisRaw)
      .method("getXAxis", &GxGamepad::getXAxis)
      .method("getYAxis", &GxGamepad::getYAxis)
      .method("getAxisRaw", &GxGamepad::getAxisRaw)
      .method("getAxis", &GxGamepad::getAxis)
      .method("getAnalogAxes", &GxGamepad::getAnalogAxes)
      .method("isAxisForAnalogStick", &GxGamepad::isAxisForAnalogStick)
      .method("getAnalogStickByAxis", &GxGamepad::getAnalogStickByAxis)
      .method("handleAxisMove", &GxGamepad::handleAxisMove)
      .method("handleAxisMoveSub", &GxGamepad::handleAxisMoveSub,
              {rt::Value(), rt::Value(), rt::Value(), rt::Value(), rt::Value(1.0)})
      .method("set_model", &GxGamepad::set_model)
      .method("createMappingForModel", &GxGamepad::createMappingForModel)
      .method("set_attachment", &GxGamepad::set_attachment)
      .method("getInputLabel", &GxGamepad::getInputLabel)
      .method("get_deadZone", &GxGamepad::get_deadZone)
      .method("set_deadZone", &GxGamepad::set_deadZone)
      .method("toString", &GxGamepad::toString)
      .constructor<int32_t, GxGamepadManager*, std::optional<GxGamepadModel>, std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
