#pragma once
// What the tests read inside a tween: the time spent in the current run.
#include "engine/tweens/GxTween.h"

template <>
struct gxtest::Access<gx::GxTween> {
  static auto& _secondsSinceStart(gx::GxTween& o) { return o._secondsSinceStart; }
};

namespace gxtest {
using TweenAccess = Access<gx::GxTween>;
}  // namespace gxtest
