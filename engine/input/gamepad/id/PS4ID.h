#pragma once
// The raw ids of a PS4 pad: the kit's control numbers, with the sticks'
// digital directions on 22 to 29. No table reads TOUCHPAD_CLICK.
// Plain constants; the stick descriptions are made by the start-up
// sequence and can be replaced by name. Never instantiated.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class PS4ID : public rt::Object {
  GX_CLASS(PS4ID, rt::Object)
 public:
  static constexpr int32_t X = 6;
  static constexpr int32_t CIRCLE = 7;
  static constexpr int32_t SQUARE = 8;
  static constexpr int32_t TRIANGLE = 9;
  static constexpr int32_t PS = 11;
  static constexpr int32_t OPTIONS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t L1 = 15;
  static constexpr int32_t R1 = 16;
  static constexpr int32_t SHARE = 10;
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<GxGamepadAnalogStick> RIGHT_ANALOG_STICK;
  static constexpr int32_t TOUCHPAD_CLICK = 30;
  static constexpr int32_t L2 = 4;
  static constexpr int32_t R2 = 5;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;

  static void initStatics();
};

}  // namespace gx
