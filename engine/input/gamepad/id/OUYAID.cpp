/*
 * Makes the OUYA raw ids readable by name and sets up the descriptions of its two sticks.
 */
#include "engine/input/gamepad/id/OUYAID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> OUYAID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> OUYAID::RIGHT_ANALOG_STICK;

void OUYAID::initStatics() {
  // Keeps existing descriptions, so calling this again is harmless to replaced ones.
  if (LEFT_ANALOG_STICK) return;
  // Directions take 23 to 26 here and 27 to 30 for the right stick, above the d-pad's 17 to 20;
  // axes 0 to 3 sit below the triggers, 4 and 5.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 23, 24, 25, 26);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 27, 28, 29, 30);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return OUYAID::name_; })

GX_DEFINE_CLASS(OUYAID, "gx.input.gamepad.id.OUYAID") {
  c.GX_RAW_ID(O)
      .GX_RAW_ID(U)
      .GX_RAW_ID(Y)
      .GX_RAW_ID(A)
      .GX_RAW_ID(LB)
      .GX_RAW_ID(RB)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(RIGHT_STICK_CLICK)
      .GX_RAW_ID(HOME)
      .GX_RAW_ID(LEFT_TRIGGER)
      .GX_RAW_ID(RIGHT_TRIGGER)
      .GX_RAW_ID(DPAD_LEFT)
      .GX_RAW_ID(DPAD_RIGHT)
      .GX_RAW_ID(DPAD_DOWN)
      .GX_RAW_ID(DPAD_UP)
      .staticField("LEFT_ANALOG_STICK", &OUYAID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &OUYAID::RIGHT_ANALOG_STICK);
}

#undef GX_RAW_ID

}  // namespace gx
