#pragma once
// What the tests read inside a sub-state: its background sprite and colour,
// and the state it was opened over.
#include "engine/core/GxSubState.h"

template <>
struct gxtest::Access<gx::GxSubState> {
  static auto& _bgSprite(gx::GxSubState& o) { return o._bgSprite; }
  static auto& _bgColor(gx::GxSubState& o) { return o._bgColor; }
  static auto& _parentState(gx::GxSubState& o) { return o._parentState; }
};

namespace gxtest {
using SubStateAccess = Access<gx::GxSubState>;
}  // namespace gxtest
