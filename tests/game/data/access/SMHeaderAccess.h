#pragma once
// The fields of SMHeader that the tests read and set.
#include "game/data/StepChart.h"

template <>
struct gxtest::Access<game::SMHeader> {
  static auto& ARTIST(auto& o) { return o.ARTIST; }
  static auto& BPMS(auto& o) { return o.BPMS; }
  static auto& TITLE(auto& o) { return o.TITLE; }
  static auto& _header(auto& o) { return o._header; }
};

namespace gametest {
using SMHeaderAccess = gxtest::Access<game::SMHeader>;
}  // namespace gametest
