#pragma once
// How the raw-id classes make their stick descriptions: two axes and the raw
// ids of the four digital directions, the default threshold, and the
// default mode unless one is given.
#include "engine/input/gamepad/GxGamepadAnalogStick.h"

namespace gx {

inline rt::Ref<GxGamepadAnalogStick> makeRawStick(int32_t x, int32_t y, int32_t up, int32_t down, int32_t left,
                                                  int32_t right,
                                                  std::optional<GxAnalogToDigitalMode> mode = std::nullopt) {
  auto settings = GxGamepadAnalogStickSettings::directions(up, down, left, right);
  settings->mode = mode;
  return rt::New<GxGamepadAnalogStick>(x, y, settings);
}

}  // namespace gx
