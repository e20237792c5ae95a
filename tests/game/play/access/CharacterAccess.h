#pragma once
// The fields of Character that the tests read and set.
#include "game/play/Character.h"

template <>
struct gxtest::Access<game::Character> {
  static auto& danced(auto& o) { return o.danced; }
  static auto& debugMode(auto& o) { return o.debugMode; }
  static auto& isPlayer(auto& o) { return o.isPlayer; }
};

namespace gametest {
using CharacterAccess = gxtest::Access<game::Character>;
}  // namespace gametest
