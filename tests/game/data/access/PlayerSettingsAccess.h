#pragma once
// The fields of PlayerSettings that the tests read and set.
#include "game/data/PlayerSettings.h"

template <>
struct gxtest::Access<game::PlayerSettings> {
  static auto& id(auto& o) { return o.id; }
};

namespace gametest {
using PlayerSettingsAccess = gxtest::Access<game::PlayerSettings>;
}  // namespace gametest
