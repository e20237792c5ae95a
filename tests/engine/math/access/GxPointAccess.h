#pragma once
// Tests read a point's pool flags through this.
#include "engine/math/GxPoint.h"

template <>
struct gxtest::Access<gx::GxPoint> {
  static bool& _weak(gx::GxPoint& p) { return p._weak; }
  static auto& _inPool(gx::GxPoint& o) { return o._inPool; }
};

namespace gxtest {
using PointAccess = Access<gx::GxPoint>;
}  // namespace gxtest
