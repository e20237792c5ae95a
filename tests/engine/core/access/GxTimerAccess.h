#pragma once
// The fields of GxTimer that the tests read and set.
#include "engine/core/GxTimer.h"

template <>
struct gxtest::Access<gx::GxTimer> {
  static auto& _inManager(gx::GxTimer& o) { return o._inManager; }
};

namespace gxtest {
using TimerAccess = Access<gx::GxTimer>;
}  // namespace gxtest
