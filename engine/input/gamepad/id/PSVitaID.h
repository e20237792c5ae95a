#pragma once
// The raw ids of a PS Vita: no stick clicks, no triggers, no guide input.
// Plain constants; the stick descriptions are made by the start-up
// sequence and can be replaced by name. Never instantiated.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

class PSVitaID : public rt::Object {
  GX_CLASS(PSVitaID, rt::Object)
 public:
  static constexpr int32_t X = 6;
  static constexpr int32_t CIRCLE = 7;
  static constexpr int32_t SQUARE = 8;
  static constexpr int32_t TRIANGLE = 9;
  static constexpr int32_t SELECT = 10;
  static constexpr int32_t START = 12;
  static constexpr int32_t L = 15;
  static constexpr int32_t R = 16;
  static constexpr int32_t DPAD_UP = 17;
  static constexpr int32_t DPAD_DOWN = 18;
  static constexpr int32_t DPAD_LEFT = 19;
  static constexpr int32_t DPAD_RIGHT = 20;
  static rt::Ref<GxGamepadAnalogStick> LEFT_ANALOG_STICK;
  static rt::Ref<GxGamepadAnalogStick> RIGHT_ANALOG_STICK;

  static void initStatics();
};

}  // namespace gx
