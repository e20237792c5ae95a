/*
 * Samples analog controls and judges their movement for an action. The update() methods fetch a
 * pair of values and pass it to updateValues(), which sets the movement state of each axis and
 * stores the pair; check() later reads those states and hands the pair on. Subclasses differ in
 * where the pair comes from and, where they override updateValues(), in what counts as movement.
 */
#include "engine/input/actions/GxActionInputAnalog.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxMouseButton.h"
#include "engine/input/actions/GxAction.h"
#include "engine/input/gamepad/GxGamepadInputID.h"

namespace gx {

using S = GxInputStatus;
using Mode = GxAnalogAxisMode;

namespace {

bool moving(const GxInput& in) { return in.current == S::PRESSED || in.current == S::JUST_PRESSED; }
// As the negation of moving, this covers JUST_RELEASED too, which the tests for a pair starting or
// stopping together depend on.
bool still(const GxInput& in) { return !moving(in); }
// A press when the axis moves (anything but exactly 0), a release otherwise.
void drive(GxInput& in, bool moves) {
  if (moves) in.press();
  else in.release();
}

}  // namespace

// Movement here means distance from zero, not change: a stick held at (0.5, 0) keeps x moving at
// every call, while y stays still.
void GxActionInputAnalog::updateValues(double x0, double y0) {
  drive(*xMoved, x0 != 0);  // NaN != 0
  drive(*yMoved, y0 != 0);
  y = y0;
  x = x0;
}

bool GxActionInputAnalog::checkAxis(bool isX, int32_t state) const {
  return GxInputStatus::matches(state, (isX ? xMoved : yMoved)->current);
}

bool GxActionInputAnalog::checkEither(int32_t state) const {
  const GxInput& ax = *xMoved;
  const GxInput& ay = *yMoved;
  switch (state) {
    case S::PRESSED: return moving(ax) || moving(ay);
    // One still axis is enough, so a pair with only x moving matches both RELEASED and PRESSED.
    case S::RELEASED: return still(ax) || still(ay);
    case S::JUST_PRESSED:
      // The pair starts only from rest: x starting while y is still or starting too counts, but x
      // starting while y is already PRESSED does not.
      return (ax.current == S::JUST_PRESSED && (ay.current == S::JUST_PRESSED || still(ay))) ||
             (ay.current == S::JUST_PRESSED && still(ax));
    case S::JUST_RELEASED:
      // The pair stops when its last moving axis stops. Both stopping together counts, because
      // still() accepts JUST_RELEASED; x stopping while y moves on does not.
      return (ax.current == S::JUST_RELEASED && still(ay)) || (ay.current == S::JUST_RELEASED && still(ax));
    default: return false;
  }
}

bool GxActionInputAnalog::check(GxAction* action) {
  bool result = false;
  switch (axis) {
    case Mode::X_ONLY: result = checkAxis(A_X, trigger); break;
    case Mode::Y_ONLY: result = checkAxis(A_Y, trigger); break;
    // Both axes must match in the same evaluation: if x starts in one and y in the next,
    // JUST_PRESSED is never true for the pair.
    case Mode::BOTH_AXES: result = checkAxis(A_X, trigger) && checkAxis(A_Y, trigger); break;
    case Mode::EITHER_AXIS: result = checkEither(trigger); break;
    default: result = false;  // no such axis mode
  }
  // Both values are offered whichever axis was judged, so an X_ONLY binding also supplies y.
  // Without an action only the answer is given.
  if (result && action) {
    if (!action->_x) action->_x = x;
    if (!action->_y) action->_y = y;
  }
  return result;
}

void GxActionInputAnalogGamepad::update() {
  if (deviceID == GxInputDeviceID::ALL) return;
  const GxGamepadManager* pads = GxG::gamepads.get();
  rt::Ref<GxGamepad> pad;
  if (pads && deviceID == GxInputDeviceID::FIRST_ACTIVE) pad = pads->getFirstActiveGamepad();
  else if (pads && deviceID >= 0) pad = pads->getByID(deviceID);
  // Reporting zeros lets a stick that was deflected when its pad vanished come to a stop, instead
  // of staying in motion.
  if (!pad) {
    updateValues(0, 0);
    return;
  }
  using ID = GxGamepadInputID;
  switch (inputID) {
    case ID::LEFT_TRIGGER:
    case ID::RIGHT_TRIGGER:
    case ID::POINTER_X:
    // Controls with one value report it as x with y fixed at 0, so a Y_ONLY binding on them never
    // sees movement.
    case ID::POINTER_Y: updateValues(pad->getAxis(inputID), 0); break;
    case ID::LEFT_ANALOG_STICK:
    case ID::RIGHT_ANALOG_STICK: updateValues(pad->getXAxis(inputID), pad->getYAxis(inputID)); break;
    case ID::DPAD: {
      auto held = [&](int32_t id) { return pad->checkStatus(id, S::PRESSED); };
      // Left is tested before right and up before down, so opposite directions held together give
      // -1, not 0. Up is negative and down positive.
      const double dx = held(ID::DPAD_LEFT) ? -1 : held(ID::DPAD_RIGHT) ? 1 : 0;
      const double dy = held(ID::DPAD_UP) ? -1 : held(ID::DPAD_DOWN) ? 1 : 0;
      updateValues(dx, dy);
      break;
    }
    default: break;  // not an analog control: nothing is reported
  }
}

void GxActionInputAnalogMouseMotion::update() {
  if (GxG::mouse) updateXYPosition(GxG::mouse->x, GxG::mouse->y);
}

// The new position is stored before scaling and filtering, so motion lost in the dead zone is not
// added to the next sample. At 10 pixels per unit, going from 100 to 107 gives 0.7; at 20, one
// pixel gives 0.05, which a dead zone of 0.1 turns into 0. A value equal to the dead zone passes.
void GxActionInputAnalogMouseMotion::updateXYPosition(double x0, double y0) {
  double dx = x0 - lastX, dy = y0 - lastY;
  lastX = x0;
  lastY = y0;
  if (invertX) dx = -dx;
  if (invertY) dy = -dy;
  dx /= pixelsPerUnit;
  dy /= pixelsPerUnit;
  if (deadZone > std::fabs(dx)) dx = 0;
  if (deadZone > std::fabs(dy)) dy = 0;
  updateValues(dx, dy);
}

void GxActionInputAnalogMousePosition::update() {
  if (GxG::mouse) updateValues(GxG::mouse->x, GxG::mouse->y);
}

// The comparison needs the old pair, so x and y are overwritten only afterwards: 200 followed by
// 203 is movement, 203 again is not. The inherited version would call any non-zero position
// movement.
void GxActionInputAnalogMousePosition::updateValues(double x0, double y0) {
  drive(*xMoved, x0 != x);  // NaN differs from everything
  drive(*yMoved, y0 != y);
  y = y0;
  x = x0;
}

void GxActionInputAnalogClickAndDragMouseMotion::updateValues(double x0, double y0) {
  // Button ids outside -3 to -1 are never looked up and count as not held.
  const GxMouseButton* b = (button >= -3 && button <= -1) ? GxMouseButton::getByID(button).get() : nullptr;
  const bool held = b && (b->current == S::PRESSED || b->current == S::JUST_PRESSED);
  if (held) GxActionInputAnalog::updateValues(x0, y0);
  else GxActionInputAnalog::updateValues(0, 0);
}

GX_DEFINE_CLASS(GxActionInputAnalog, "gx.input.actions.GxActionInputAnalog") {
  c.field("axis", &GxActionInputAnalog::axis)
      .field("x", &GxActionInputAnalog::x)
      .field("y", &GxActionInputAnalog::y)
      .field("xMoved", &GxActionInputAnalog::xMoved)
      .field("yMoved", &GxActionInputAnalog::yMoved)
      .staticField("A_X", &GxActionInputAnalog::A_X)
      .staticField("A_Y", &GxActionInputAnalog::A_Y)
      .method("check", &GxActionInputAnalog::check)
      .method("updateValues", &GxActionInputAnalog::updateValues)
      .method("checkAxis", &GxActionInputAnalog::checkAxis)
      .constructor<GxInputDevice, int32_t, int32_t, int32_t, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputAnalogGamepad, "gx.input.actions.GxActionInputAnalogGamepad") {
  c.method("update", &GxActionInputAnalogGamepad::update).constructor<int32_t, int32_t, int32_t, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputAnalogMouseMotion, "gx.input.actions.GxActionInputAnalogMouseMotion") {
  c.field("lastX", &GxActionInputAnalogMouseMotion::lastX)
      .field("lastY", &GxActionInputAnalogMouseMotion::lastY)
      .field("pixelsPerUnit", &GxActionInputAnalogMouseMotion::pixelsPerUnit)
      .field("deadZone", &GxActionInputAnalogMouseMotion::deadZone)
      .field("invertX", &GxActionInputAnalogMouseMotion::invertX)
      .field("invertY", &GxActionInputAnalogMouseMotion::invertY)
      .method("update", &GxActionInputAnalogMouseMotion::update)
      .method("updateXYPosition", &GxActionInputAnalogMouseMotion::updateXYPosition)
      .constructor<int32_t, int32_t, int32_t, double, bool, bool>();
}

GX_DEFINE_CLASS(GxActionInputAnalogMousePosition, "gx.input.actions.GxActionInputAnalogMousePosition") {
  c.method("update", &GxActionInputAnalogMousePosition::update)
      .method("updateValues", &GxActionInputAnalogMousePosition::updateValues)
      .constructor<int32_t, int32_t>();
}

// The constructor takes the button first, followed by the arguments of the plain motion binding in
// their own order.
GX_DEFINE_CLASS(GxActionInputAnalogClickAndDragMouseMotion,
                "gx.input.actions.GxActionInputAnalogClickAndDragMouseMotion") {
  c.field("button", &GxActionInputAnalogClickAndDragMouseMotion::button)
      .method("updateValues", &GxActionInputAnalogClickAndDragMouseMotion::updateValues)
      .constructor<int32_t, int32_t, int32_t, int32_t, double, bool, bool>();
}

}  // namespace gx
