#pragma once
// What the tests read inside a quadratic path: its curve table and work points.
#include "engine/tweens/QuadPath.h"

template <>
struct gxtest::Access<gx::QuadPath> {
  static auto& _numSegs(gx::QuadPath& o) { return o._numSegs; }
  static auto& _curveT(gx::QuadPath& o) { return o._curveT; }
  static auto& _a(gx::QuadPath& o) { return o._a; }
  static auto& _b(gx::QuadPath& o) { return o._b; }
  static auto& _c(gx::QuadPath& o) { return o._c; }
};

namespace gxtest {
using QuadPathAccess = Access<gx::QuadPath>;
}  // namespace gxtest
