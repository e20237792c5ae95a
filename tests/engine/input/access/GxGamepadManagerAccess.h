#pragma once
// The fields of GxGamepadManager that the tests read and set.
#include "engine/input/GxGamepadManager.h"

template <>
struct gxtest::Access<gx::GxGamepadManager> {
  static auto& _activeGamepads(gx::GxGamepadManager& o) { return o._activeGamepads; }
  static auto& _gamepads(gx::GxGamepadManager& o) { return o._gamepads; }
};

namespace gxtest {
using GamepadManagerAccess = Access<gx::GxGamepadManager>;
}  // namespace gxtest
