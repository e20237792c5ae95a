#pragma once
// The fields of MultiCallback that the tests read and set.
#include "game/screens/MultiCallback.h"

template <>
struct gxtest::Access<game::MultiCallback> {
  static auto& numRemaining(auto& o) { return o.numRemaining; }
};

namespace gametest {
using MultiCallbackAccess = gxtest::Access<game::MultiCallback>;
}  // namespace gametest
