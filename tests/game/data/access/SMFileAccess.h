#pragma once
// The fields of SMFile that the tests read and set.
#include "game/data/StepChart.h"

template <>
struct gxtest::Access<game::SMFile> {
  static auto& header(auto& o) { return o.header; }
  static auto& measures(auto& o) { return o.measures; }
};

namespace gametest {
using SMFileAccess = gxtest::Access<game::SMFile>;
}  // namespace gametest
