#pragma once
// Analog bindings: each evaluation samples a pair of values (x, y) and
// judges their movement per axis (non-zero is moving, exactly zero is
// still; NaN counts as moving) against the trigger read as a movement state:
// JUST_PRESSED started moving, PRESSED moving, JUST_RELEASED stopped,
// RELEASED still. A true check hands the pair to the action unless a later
// added binding already did. The movement states advance only when the
// owning action evaluates the binding, so the just-states compare with the
// previous evaluation, not the previous frame.
#include "engine/input/actions/GxActionInput.h"

namespace gx {

// Which axes the trigger is judged on.
struct GxAnalogAxisMode {
  static constexpr int32_t X_ONLY = 0;
  static constexpr int32_t Y_ONLY = 1;
  static constexpr int32_t BOTH_AXES = 2;
  static constexpr int32_t EITHER_AXIS = 3;
};

class GxActionInputAnalog : public GxActionInput {
  GX_CLASS(GxActionInputAnalog, GxActionInput)
 public:
  static constexpr bool A_X = true;
  static constexpr bool A_Y = false;

  int32_t axis = GxAnalogAxisMode::EITHER_AXIS;
  double x = 0;
  double y = 0;

  void construct(GxInputDevice device0 = GxInputDevice::UNKNOWN, int32_t inputID0 = 0, int32_t trigger0 = 0,
                 int32_t axis0 = GxAnalogAxisMode::EITHER_AXIS, int32_t deviceID0 = GxInputDeviceID::FIRST_ACTIVE) {
    x = y = 0;
    GxActionInput::construct(GxInputType::ANALOG, device0, inputID0, trigger0, deviceID0);
    axis = axis0;
    xMoved = rt::New<GxInput>(0);
    yMoved = rt::New<GxInput>(1);
  }

  bool check(GxAction* action) override;
  // Records a new pair and advances the movement states.
  virtual void updateValues(double x0, double y0);
  // Whether one axis's movement state matches a trigger.
  bool checkAxis(bool isX, int32_t state) const;

 protected:
  rt::Ref<GxInput> xMoved;
  rt::Ref<GxInput> yMoved;

 private:
  // EITHER_AXIS: the pair as a whole (a trigger outside -1 to 2 gives false).
  bool checkEither(int32_t state) const;
};

// A stick, trigger, pointer axis or the d-pad of a pad of GxG.gamepads.
// Device id ALL never samples; a missing pad reports (0, 0); an input id
// that is none of those reports nothing.
class GxActionInputAnalogGamepad : public GxActionInputAnalog {
  GX_CLASS(GxActionInputAnalogGamepad, GxActionInputAnalog)
 public:
  void construct(int32_t inputID0 = 0, int32_t trigger0 = 0, int32_t axis0 = GxAnalogAxisMode::EITHER_AXIS,
                 int32_t gamepadID = GxInputDeviceID::FIRST_ACTIVE) {
    GxActionInputAnalog::construct(GxInputDevice::GAMEPAD, inputID0, trigger0, axis0, gamepadID);
  }
  void update() override;
};

// The mouse's motion between evaluations, in units of pixelsPerUnit pixels,
// with a dead zone. The first motion is measured from (0, 0).
class GxActionInputAnalogMouseMotion : public GxActionInputAnalog {
  GX_CLASS(GxActionInputAnalogMouseMotion, GxActionInputAnalog)
 public:
  double lastX = 0;
  double lastY = 0;
  int32_t pixelsPerUnit = 10;  // at least 1
  double deadZone = 0.1;
  bool invertX = false;
  bool invertY = false;

  // invertY comes before invertX.
  void construct(int32_t trigger0 = 0, int32_t axis0 = GxAnalogAxisMode::EITHER_AXIS, int32_t pixelsPerUnit0 = 10,
                 double deadZone0 = 0.1, bool invertY0 = false, bool invertX0 = false) {
    GxActionInputAnalog::construct(GxInputDevice::MOUSE, -1, trigger0, axis0, GxInputDeviceID::FIRST_ACTIVE);
    lastX = lastY = 0;
    pixelsPerUnit = pixelsPerUnit0 < 1 ? 1 : pixelsPerUnit0;
    deadZone = deadZone0;
    invertX = invertX0;
    invertY = invertY0;
  }
  void update() override;
  // Turns a new mouse position into motion and reports it.
  void updateXYPosition(double x0, double y0);
};

// The mouse's position; an axis moves when its value changed since the
// previous evaluation. The pair handed to the action is the position.
class GxActionInputAnalogMousePosition : public GxActionInputAnalog {
  GX_CLASS(GxActionInputAnalogMousePosition, GxActionInputAnalog)
 public:
  void construct(int32_t trigger0 = 0, int32_t axis0 = GxAnalogAxisMode::EITHER_AXIS) {
    GxActionInputAnalog::construct(GxInputDevice::MOUSE, -1, trigger0, axis0, GxInputDeviceID::FIRST_ACTIVE);
  }
  void update() override;
  void updateValues(double x0, double y0) override;
};

// Mouse motion while a button (-1 left, -2 middle, -3 right) is held;
// motion made with the button up is dropped, not saved for the next press.
class GxActionInputAnalogClickAndDragMouseMotion : public GxActionInputAnalogMouseMotion {
  GX_CLASS(GxActionInputAnalogClickAndDragMouseMotion, GxActionInputAnalogMouseMotion)
 public:
  int32_t button = -1;

  void construct(int32_t button0 = -1, int32_t trigger0 = 0, int32_t axis0 = GxAnalogAxisMode::EITHER_AXIS,
                 int32_t pixelsPerUnit0 = 10, double deadZone0 = 0.1, bool invertY0 = false, bool invertX0 = false) {
    GxActionInputAnalogMouseMotion::construct(trigger0, axis0, pixelsPerUnit0, deadZone0, invertY0, invertX0);
    button = button0;
  }
  void updateValues(double x0, double y0) override;
};

}  // namespace gx
