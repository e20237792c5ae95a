#pragma once
// What the tests read inside a transition sub-state: the effect it holds.
#include "engine/addons/transition/Transition.h"

template <>
struct gxtest::Access<gx::Transition> {
  static auto& _effect(gx::Transition& o) { return o._effect; }
};

namespace gxtest {
using TransitionAccess = Access<gx::Transition>;
}  // namespace gxtest
