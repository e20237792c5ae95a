#pragma once
// The fields of OutdatedSubState that the tests read and set.
#include "game/screens/OutdatedSubState.h"

template <>
struct gxtest::Access<game::OutdatedSubState> {
  static auto& colorRotation(auto& o) { return o.colorRotation; }
};

namespace gametest {
using OutdatedSubStateAccess = gxtest::Access<game::OutdatedSubState>;
}  // namespace gametest
