#pragma once
// The raw ids of an XInput pad: the kit's control numbers (buttons 6 to 20,
// triggers 4 and 5, sticks on axes 0 to 3) and the numbers given to the
// sticks' digital directions (21 to 28). GUIDE is -1: no guide input.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class XInputID : public rt::Object {
  GX_CLASS(XInputID, rt::Object)
 public:
  static constexpr int32_t A = 6;
  static constexpr int32_t B = 7;
  static constexpr int32_t X = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t BACK = 10;
  static constexpr int32_t GUIDE = -1;
  static constexpr int32_t START = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t LB = 15;
  static constexpr int32_t RB = 16;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t RIGHT_TRIGGER = 5;

  // Axes 0 and 1, directions 21 to 24; axes 2 and 3, directions 25 to 28.
  // Made by the start-up sequence; replaceable by name.
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<GxGamepadAnalogStick> RIGHT_ANALOG_STICK;
  static void initStatics();
};

}  // namespace gx
