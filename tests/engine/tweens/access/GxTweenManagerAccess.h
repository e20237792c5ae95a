#pragma once
// What the tests read inside a tween manager: its list of live tweens.
#include "engine/tweens/GxTweenManager.h"

template <>
struct gxtest::Access<gx::GxTweenManager> {
  static auto& _tweens(gx::GxTweenManager& o) { return o._tweens; }
};

namespace gxtest {
using TweenManagerAccess = Access<gx::GxTweenManager>;
}  // namespace gxtest
