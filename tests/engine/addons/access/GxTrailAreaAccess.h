#pragma once
// What the tests read inside a trail area: the bitmap it paints into.
#include "engine/addons/effects/GxTrailArea.h"

template <>
struct gxtest::Access<gx::GxTrailArea> {
  static auto& _areaPixels(gx::GxTrailArea& o) { return o._areaPixels; }
};

namespace gxtest {
using TrailAreaAccess = Access<gx::GxTrailArea>;
}  // namespace gxtest
