#pragma once
// The raw ids of a left Joy-Con held on its own: its arrow buttons are
// the face buttons. No table reads CAPTURE.
// Plain constants; the stick descriptions are made by the start-up
// sequence and can be replaced by name. Never instantiated.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class SwitchJoyconLeftID : public rt::Object {
  GX_CLASS(SwitchJoyconLeftID, rt::Object)
 public:
  static constexpr int32_t ZL = 4;
  static constexpr int32_t DOWN = 6;
  static constexpr int32_t RIGHT = 7;
  static constexpr int32_t LEFT = 8;
  static constexpr int32_t UP = 9;
  static constexpr int32_t L = 10;
  static constexpr int32_t MINUS = 12;
  static constexpr int32_t LEFT_STICK_CLICK = 13;
  static constexpr int32_t SL = 15;
  static constexpr int32_t SR = 16;
  static constexpr int32_t CAPTURE = 21;
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;

  static void initStatics();
};

}  // namespace gx
