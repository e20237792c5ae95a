/*
 * Offers the PS4 raw ids by name and builds the left and right stick descriptions once.
 */
#include "engine/input/gamepad/id/PS4ID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> PS4ID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> PS4ID::RIGHT_ANALOG_STICK;

void PS4ID::initStatics() {
  if (LEFT_ANALOG_STICK) return;
  // The two sticks fill 22 to 29 without a gap, and TOUCHPAD_CLICK is 30, so the range cannot grow
  // upwards without a clash.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 22, 23, 24, 25);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 26, 27, 28, 29);
}

// Undefined again at the end, because each raw-id source defines the same macro for its own class.
#define GX_RAW_ID(name_) staticGetter(#name_, [] { return PS4ID::name_; })

GX_DEFINE_CLASS(PS4ID, "gx.input.gamepad.id.PS4ID") {
  c.GX_RAW_ID(X)
      .GX_RAW_ID(CIRCLE)
      .GX_RAW_ID(SQUARE)
      .GX_RAW_ID(TRIANGLE)
      .GX_RAW_ID(PS)
      .GX_RAW_ID(OPTIONS)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(RIGHT_STICK_CLICK)
      .GX_RAW_ID(L1)
      .GX_RAW_ID(R1)
      .GX_RAW_ID(SHARE)
      .staticField("LEFT_ANALOG_STICK", &PS4ID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &PS4ID::RIGHT_ANALOG_STICK)
      .GX_RAW_ID(TOUCHPAD_CLICK)
      .GX_RAW_ID(L2)
      .GX_RAW_ID(R2)
      .GX_RAW_ID(DPAD_UP)
      .GX_RAW_ID(DPAD_DOWN)
      .GX_RAW_ID(DPAD_LEFT)
      .GX_RAW_ID(DPAD_RIGHT);
}

#undef GX_RAW_ID

}  // namespace gx
