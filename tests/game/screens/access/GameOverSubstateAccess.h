#pragma once
// The fields of GameOverSubstate that the tests read and set.
#include "game/screens/GameOverSubstate.h"

template <>
struct gxtest::Access<game::GameOverSubstate> {
  static auto& bf(auto& o) { return o.bf; }
  static auto& camFollow(auto& o) { return o.camFollow; }
  static auto& isEnding(auto& o) { return o.isEnding; }
  static auto& stageSuffix(auto& o) { return o.stageSuffix; }
};

namespace gametest {
using GameOverSubstateAccess = gxtest::Access<game::GameOverSubstate>;
}  // namespace gametest
