#pragma once
// What the tests read inside a sprite group: whether its position setters
// leave the members where they are.
#include "engine/render/GxTypedSpriteGroup.h"

template <>
struct gxtest::Access<gx::GxTypedSpriteGroup> {
  static auto& _skipTransformChildren(gx::GxTypedSpriteGroup& o) { return o._skipTransformChildren; }
};

namespace gxtest {
using SpriteGroupAccess = Access<gx::GxTypedSpriteGroup>;
}  // namespace gxtest
