#pragma once
// What the tests read inside a trail: its counter, the alpha of the next
// copy and the recorded histories.
#include "engine/addons/effects/GxTrail.h"

template <>
struct gxtest::Access<gx::GxTrail> {
  static auto& _counter(gx::GxTrail& o) { return o._counter; }
  static auto& _transp(gx::GxTrail& o) { return o._transp; }
  static auto& _recentPositions(gx::GxTrail& o) { return o._recentPositions; }
  static auto& _recentAngles(gx::GxTrail& o) { return o._recentAngles; }
  static auto& _recentScales(gx::GxTrail& o) { return o._recentScales; }
  static auto& _recentFrames(gx::GxTrail& o) { return o._recentFrames; }
  static auto& _recentAnimations(gx::GxTrail& o) { return o._recentAnimations; }
  static auto& _spriteOrigin(gx::GxTrail& o) { return o._spriteOrigin; }
};

namespace gxtest {
using TrailAccess = Access<gx::GxTrail>;
}  // namespace gxtest
