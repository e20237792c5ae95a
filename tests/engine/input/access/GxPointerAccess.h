#pragma once
// What the tests set and read inside a pointer: the global screen position
// every computation starts from.
#include "engine/input/GxPointer.h"

template <>
struct gxtest::Access<gx::GxPointer> {
  static auto& _globalScreenX(gx::GxPointer& o) { return o._globalScreenX; }
  static auto& _globalScreenY(gx::GxPointer& o) { return o._globalScreenY; }
};

namespace gxtest {
using PointerAccess = Access<gx::GxPointer>;
}  // namespace gxtest
