#pragma once
// The fields of HitGraph that the tests read and set.
#include "game/screens/HitGraph.h"

template <>
struct gxtest::Access<game::HitGraph> {
  static auto& _axis(auto& o) { return o._axis; }
  static auto& bitmap(auto& o) { return o.bitmap; }
  static auto& history(auto& o) { return o.history; }
  static auto& maxValue(auto& o) { return o.maxValue; }
  static auto& minValue(auto& o) { return o.minValue; }
  static auto& showInput(auto& o) { return o.showInput; }
};

namespace gametest {
using HitGraphAccess = gxtest::Access<game::HitGraph>;
}  // namespace gametest
