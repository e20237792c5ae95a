#pragma once
// What the tests read inside an animation: the time into its current entry.
#include "engine/render/GxAnimation.h"

template <>
struct gxtest::Access<gx::GxAnimation> {
  static auto& _frameTimer(gx::GxAnimation& o) { return o._frameTimer; }
};

namespace gxtest {
using AnimationAccess = Access<gx::GxAnimation>;
}  // namespace gxtest
