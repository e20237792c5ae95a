/*
 * Registers the MFi raw ids under their names and creates the pad's two stick descriptions at
 * start-up.
 */
#include "engine/input/gamepad/id/MFiID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> MFiID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> MFiID::RIGHT_ANALOG_STICK;

void MFiID::initStatics() {
  // The left stick stands for both, so the two must be set together.
  if (LEFT_ANALOG_STICK) return;
  // The directions start at 21, just above DPAD_RIGHT (20), and the right stick continues at 25,
  // so no direction shares a number with a button.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 21, 22, 23, 24);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 25, 26, 27, 28);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return MFiID::name_; })

GX_DEFINE_CLASS(MFiID, "gx.input.gamepad.id.MFiID") {
  c.GX_RAW_ID(A)
      .GX_RAW_ID(B)
      .GX_RAW_ID(X)
      .GX_RAW_ID(Y)
      .GX_RAW_ID(LB)
      .GX_RAW_ID(RB)
      .GX_RAW_ID(BACK)
      .GX_RAW_ID(START)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(RIGHT_STICK_CLICK)
      .GX_RAW_ID(GUIDE)
      .GX_RAW_ID(DPAD_UP)
      .GX_RAW_ID(DPAD_DOWN)
      .GX_RAW_ID(DPAD_LEFT)
      .GX_RAW_ID(DPAD_RIGHT)
      .staticField("LEFT_ANALOG_STICK", &MFiID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &MFiID::RIGHT_ANALOG_STICK)
      .GX_RAW_ID(LEFT_TRIGGER)
      .GX_RAW_ID(RIGHT_TRIGGER);
}

#undef GX_RAW_ID

}  // namespace gx
