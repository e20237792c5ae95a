#pragma once
// Tests read a point's private pool flag through this.
#include "engine/math/GxPoint.h"

template <>
struct gxtest::Access<gx::GxPoint> {
  static bool& _weak(gx::GxPoint& p) { return p._weak; }
};
