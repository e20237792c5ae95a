#pragma once
// Tests read a rectangle's private pool flags through this.
#include "engine/math/GxRect.h"

template <>
struct gxtest::Access<gx::GxRect> {
  static bool& _weak(gx::GxRect& r) { return r._weak; }
  static bool& _inPool(gx::GxRect& r) { return r._inPool; }
};
