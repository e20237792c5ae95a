#pragma once
// What the tests read inside the fade effect: its sprite, the tween it sets
// up and the diagonal gradient.
#include "engine/addons/transition/TransitionFade.h"

template <>
struct gxtest::Access<gx::TransitionFade> {
  static auto& back(gx::TransitionFade& o) { return o.back; }
  static auto& tweenStr(gx::TransitionFade& o) { return o.tweenStr; }
  static auto& tweenStr2(gx::TransitionFade& o) { return o.tweenStr2; }
  static auto& tweenValStart(gx::TransitionFade& o) { return o.tweenValStart; }
  static auto& tweenValStart2(gx::TransitionFade& o) { return o.tweenValStart2; }
  static auto& tweenValEnd(gx::TransitionFade& o) { return o.tweenValEnd; }
  static auto& tweenValEnd2(gx::TransitionFade& o) { return o.tweenValEnd2; }
  static void setTweenValues(gx::TransitionFade& o, int32_t status, double dirX, double dirY) {
    o.setTweenValues(status, dirX, dirY);
  }
  static auto getGradient(gx::TransitionFade& o) { return o.getGradient(); }
};

namespace gxtest {
using FadeAccess = Access<gx::TransitionFade>;
}  // namespace gxtest
