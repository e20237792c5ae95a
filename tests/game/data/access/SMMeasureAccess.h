#pragma once
// The fields of SMMeasure that the tests read and set.
#include "game/data/StepChart.h"

template <>
struct gxtest::Access<game::SMMeasure> {
  static auto& _measure(auto& o) { return o._measure; }
};

namespace gametest {
using SMMeasureAccess = gxtest::Access<game::SMMeasure>;
}  // namespace gametest
