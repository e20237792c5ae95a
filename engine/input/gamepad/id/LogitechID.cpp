/*
 * Publishes the Logitech raw ids by name and builds the two stick descriptions, which are empty
 * until initStatics has run.
 */
#include "engine/input/gamepad/id/LogitechID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> LogitechID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> LogitechID::RIGHT_ANALOG_STICK;

void LogitechID::initStatics() {
  // A repeated call must not overwrite descriptions that were replaced by name.
  if (LEFT_ANALOG_STICK) return;
  // Axes first, then up, down, left, right: up is 24 and right is 27. GxGamepadInputTable.h orders
  // its stick directions differently, with right second.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 24, 25, 26, 27);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 28, 29, 30, 31);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return LogitechID::name_; })

GX_DEFINE_CLASS(LogitechID, "gx.input.gamepad.id.LogitechID") {
  c.GX_RAW_ID(ONE)
      .GX_RAW_ID(TWO)
      .GX_RAW_ID(THREE)
      .GX_RAW_ID(FOUR)
      .GX_RAW_ID(FIVE)
      .GX_RAW_ID(SIX)
      .GX_RAW_ID(SEVEN)
      .GX_RAW_ID(EIGHT)
      .GX_RAW_ID(NINE)
      .GX_RAW_ID(TEN)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(RIGHT_STICK_CLICK)
      .GX_RAW_ID(DPAD_UP)
      .GX_RAW_ID(DPAD_DOWN)
      .GX_RAW_ID(DPAD_LEFT)
      .GX_RAW_ID(DPAD_RIGHT)
      .GX_RAW_ID(LOGITECH)
      .staticField("LEFT_ANALOG_STICK", &LogitechID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &LogitechID::RIGHT_ANALOG_STICK);
}

#undef GX_RAW_ID

}  // namespace gx
