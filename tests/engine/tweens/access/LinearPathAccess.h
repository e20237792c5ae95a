#pragma once
// What the tests read inside a linear path: its scale table and work points.
#include "engine/tweens/LinearPath.h"

template <>
struct gxtest::Access<gx::LinearPath> {
  static auto& _pointT(gx::LinearPath& o) { return o._pointT; }
  static auto& _last(gx::LinearPath& o) { return o._last; }
  static auto& _prevPoint(gx::LinearPath& o) { return o._prevPoint; }
  static auto& _nextPoint(gx::LinearPath& o) { return o._nextPoint; }
};

namespace gxtest {
using LinearPathAccess = Access<gx::LinearPath>;
}  // namespace gxtest
