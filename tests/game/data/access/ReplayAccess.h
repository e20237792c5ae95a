#pragma once
// The fields of Replay that the tests set.
#include "game/data/Replay.h"

template <>
struct gxtest::Access<game::Replay> {
  static auto& path(auto& o) { return o.path_; }
};

namespace gametest {
using ReplayAccess = gxtest::Access<game::Replay>;
}  // namespace gametest
