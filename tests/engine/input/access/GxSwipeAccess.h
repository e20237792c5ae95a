#pragma once
// What the tests read inside a swipe: its start time.
#include "engine/input/GxSwipe.h"

template <>
struct gxtest::Access<gx::GxSwipe> {
  static auto& _startTimeInTicks(gx::GxSwipe& o) { return o._startTimeInTicks; }
};

namespace gxtest {
using SwipeAccess = Access<gx::GxSwipe>;
}  // namespace gxtest
