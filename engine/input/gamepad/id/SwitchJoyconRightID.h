#pragma once
// The raw ids of a right Joy-Con held on its own; its one stick and its
// click carry the left-stick names.
// Plain constants; the stick descriptions are made by the start-up
// sequence and can be replaced by name. Never instantiated.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class SwitchJoyconRightID : public rt::Object {
  GX_CLASS(SwitchJoyconRightID, rt::Object)
 public:
  static constexpr int32_t ZR = 5;
  static constexpr int32_t A = 6;
  static constexpr int32_t X = 7;
  static constexpr int32_t B = 8;
  static constexpr int32_t Y = 9;
  static constexpr int32_t R = 10;
  static constexpr int32_t HOME = 11;
  static constexpr int32_t PLUS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t SL = 15;
  static constexpr int32_t SR = 16;
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;

  static void initStatics();
};

}  // namespace gx
