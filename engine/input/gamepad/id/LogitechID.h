#pragma once
// The raw ids of a Logitech pad, numbered as printed (ONE is 0); the
// Logitech button is -5.
// Plain constants; the stick descriptions are made by the start-up
// sequence and can be replaced by name. Never instantiated.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class LogitechID : public rt::Object {
  GX_CLASS(LogitechID, rt::Object)
 public:
  static constexpr int32_t ONE = 0;
  static constexpr int32_t TWO = 1;
  static constexpr int32_t THREE = 2;
  static constexpr int32_t FOUR = 3;
  static constexpr int32_t FIVE = 4;
  static constexpr int32_t SIX = 5;
  static constexpr int32_t SEVEN = 6;
  static constexpr int32_t EIGHT = 7;
  static constexpr int32_t NINE = 8;
  static constexpr int32_t TEN = 9;
  static constexpr int32_t LEFT_STICK_CLICK = 10;
  static constexpr int32_t RIGHT_STICK_CLICK = 11;
  static constexpr int32_t DPAD_UP = 16;
  static constexpr int32_t DPAD_DOWN = 17;
  static constexpr int32_t DPAD_LEFT = 18;
  static constexpr int32_t DPAD_RIGHT = 19;
  static constexpr int32_t LOGITECH = -5;
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<GxGamepadAnalogStick> RIGHT_ANALOG_STICK;

  static void initStatics();
};

}  // namespace gx
