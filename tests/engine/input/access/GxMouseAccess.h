#pragma once
// What the tests read inside the mouse: the cursor image it shows and its
// button states.
#include "engine/input/GxMouse.h"

template <>
struct gxtest::Access<gx::GxMouse> {
  static auto& _cursor(gx::GxMouse& o) { return o._cursor; }
  static auto& _leftButton(gx::GxMouse& o) { return o._leftButton; }
  static auto& _rightButton(gx::GxMouse& o) { return o._rightButton; }
};

namespace gxtest {
using MouseAccess = Access<gx::GxMouse>;
}  // namespace gxtest
