#pragma once
// The fields of LoadingState that the tests read and set.
#include "game/screens/LoadingState.h"

template <>
struct gxtest::Access<game::LoadingState> {
  static auto& callbacks(auto& o) { return o.callbacks; }
};

namespace gametest {
using LoadingStateAccess = gxtest::Access<game::LoadingState>;
}  // namespace gametest
