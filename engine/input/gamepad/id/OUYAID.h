#pragma once
// The raw ids of an OUYA pad; HOME is a key code (0x1000012), far above
// the control numbers.
// Plain constants; the stick descriptions are made by the start-up
// sequence and can be replaced by name. Never instantiated.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class OUYAID : public rt::Object {
  GX_CLASS(OUYAID, rt::Object)
 public:
  static constexpr int32_t O = 6;
  static constexpr int32_t U = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t A = 7;
  static constexpr int32_t LB = 15;
  static constexpr int32_t RB = 16;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t RIGHT_STICK_CLICK = 14;
  static constexpr int32_t HOME = 16777234;
  static constexpr int32_t LEFT_TRIGGER = 4;
  static constexpr int32_t RIGHT_TRIGGER = 5;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_UP = 17;
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<GxGamepadAnalogStick> RIGHT_ANALOG_STICK;

  static void initStatics();
};

}  // namespace gx
