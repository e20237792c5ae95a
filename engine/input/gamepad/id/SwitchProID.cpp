/*
 * Makes the two stick descriptions that go with the Pro controller's raw ids and registers ids and
 * sticks by name. The button ids are compile-time constants, but the sticks stay null until
 * initStatics has run.
 */
#include "engine/input/gamepad/id/SwitchProID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> SwitchProID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> SwitchProID::RIGHT_ANALOG_STICK;

void SwitchProID::initStatics() {
  // The left stick stands for both, as they are made together.
  if (LEFT_ANALOG_STICK) return;
  // Directions start at 22, just past CAPTURE (21), so none shares a number with a button.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 22, 23, 24, 25);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 26, 27, 28, 29);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return SwitchProID::name_; })

GX_DEFINE_CLASS(SwitchProID, "gx.input.gamepad.id.SwitchProID") {
  c.GX_RAW_ID(ZL)
      .GX_RAW_ID(ZR)
      .GX_RAW_ID(B)
      .GX_RAW_ID(A)
      .GX_RAW_ID(Y)
      .GX_RAW_ID(X)
      .GX_RAW_ID(MINUS)
      .GX_RAW_ID(HOME)
      .GX_RAW_ID(PLUS)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(RIGHT_STICK_CLICK)
      .GX_RAW_ID(L)
      .GX_RAW_ID(R)
      .GX_RAW_ID(DPAD_UP)
      .GX_RAW_ID(DPAD_DOWN)
      .GX_RAW_ID(DPAD_LEFT)
      .GX_RAW_ID(DPAD_RIGHT)
      .GX_RAW_ID(CAPTURE)
      .staticField("LEFT_ANALOG_STICK", &SwitchProID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &SwitchProID::RIGHT_ANALOG_STICK);
}

#undef GX_RAW_ID

}  // namespace gx
