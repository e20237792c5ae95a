#pragma once
// What the tests read inside the touch manager: the store of retired touches
// and the cache by id, for the manager's invariant.
#include "engine/input/GxTouchManager.h"

template <>
struct gxtest::Access<gx::GxTouchManager> {
  static auto& _inactiveTouches(gx::GxTouchManager& o) { return o._inactiveTouches; }
  static auto& _touchesCache(gx::GxTouchManager& o) { return o._touchesCache; }
};

namespace gxtest {
using TouchManagerAccess = Access<gx::GxTouchManager>;
}  // namespace gxtest
