#pragma once
// What the tests read inside the mouse: the cursor image it shows.
#include "engine/input/GxMouse.h"

template <>
struct gxtest::Access<gx::GxMouse> {
  static auto& _cursor(gx::GxMouse& o) { return o._cursor; }
};

namespace gxtest {
using MouseAccess = Access<gx::GxMouse>;
}  // namespace gxtest
