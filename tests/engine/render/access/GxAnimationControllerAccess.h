#pragma once
// What the tests reach inside an animation controller: its sprite, its
// animations and the current one, its pre-rotated animation and the
// numbered-name frame search.
#include <string_view>

#include "engine/render/GxAnimationController.h"

template <>
struct gxtest::Access<gx::GxAnimationController> {
  static auto& _sprite(gx::GxAnimationController& o) { return o._sprite; }
  static auto& _prerotated(gx::GxAnimationController& o) { return o._prerotated; }
  static int32_t findSpriteFrame(const gx::GxAnimationController& o, std::string_view prefix, int32_t index,
                                 std::string_view postfix) {
    return o.findSpriteFrame(prefix, index, postfix);
  }
  static auto& _animations(gx::GxAnimationController& o) { return o._animations; }
  static auto& _curAnim(gx::GxAnimationController& o) { return o._curAnim; }
};

namespace gxtest {
using ControllerAccess = Access<gx::GxAnimationController>;
}  // namespace gxtest
