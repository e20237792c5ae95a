#pragma once
// The fields of GxGamepad that the tests read and set.
#include "engine/input/gamepad/GxGamepad.h"

template <>
struct gxtest::Access<gx::GxGamepad> {
  static auto& _device(gx::GxGamepad& o) { return o._device; }
};

namespace gxtest {
using GamepadAccess = Access<gx::GxGamepad>;
}  // namespace gxtest
