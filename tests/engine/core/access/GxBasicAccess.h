#pragma once
// What the tests read inside a basic object: its own camera list.
#include "engine/core/GxBasic.h"

template <>
struct gxtest::Access<gx::GxBasic> {
  static auto& _cameras(gx::GxBasic& o) { return o._cameras; }
};

namespace gxtest {
using BasicAccess = Access<gx::GxBasic>;
}  // namespace gxtest
