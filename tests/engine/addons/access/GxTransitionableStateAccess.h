#pragma once
// What the tests read inside a transitionable state: whether its exit began.
#include "engine/addons/transition/GxTransitionableState.h"

template <>
struct gxtest::Access<gx::GxTransitionableState> {
  static auto& _exiting(gx::GxTransitionableState& o) { return o._exiting; }
};

namespace gxtest {
using TransitionableStateAccess = Access<gx::GxTransitionableState>;
}  // namespace gxtest
