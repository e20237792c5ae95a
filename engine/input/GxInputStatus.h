#pragma once
// The four press states every digital input reports (keys, mouse buttons,
// gamepad buttons, touches, action bindings). They travel as plain int32:
// key lists, bindings and screens pass them around as numbers.
#include <cstdint>

namespace gx {

struct GxInputStatus {
  static constexpr int32_t JUST_RELEASED = -1;  // came up since the previous step
  static constexpr int32_t RELEASED = 0;        // up
  static constexpr int32_t PRESSED = 1;         // held
  static constexpr int32_t JUST_PRESSED = 2;    // went down since the previous step

  // The trigger table shared by inputs and bindings: PRESSED and RELEASED
  // also hold in the matching just-state; the just-states are exact; any
  // other trigger never holds.
  static constexpr bool matches(int32_t trigger, int32_t state) {
    switch (trigger) {
      case PRESSED: return state == PRESSED || state == JUST_PRESSED;
      case RELEASED: return state == RELEASED || state == JUST_RELEASED;
      case JUST_PRESSED: return state == JUST_PRESSED;
      case JUST_RELEASED: return state == JUST_RELEASED;
      default: return false;
    }
  }
};

}  // namespace gx
