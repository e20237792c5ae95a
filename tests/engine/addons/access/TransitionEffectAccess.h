#pragma once
// What the tests read inside a transition effect: the phase it ends in.
#include "engine/addons/transition/TransitionEffect.h"

template <>
struct gxtest::Access<gx::TransitionEffect> {
  static auto& _endStatus(gx::TransitionEffect& o) { return o._endStatus; }
};

namespace gxtest {
using TransitionEffectAccess = Access<gx::TransitionEffect>;
}  // namespace gxtest
