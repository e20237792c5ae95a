#pragma once
// The fields of PauseSubState that the tests read and set.
#include "game/screens/PauseSubState.h"

template <>
struct gxtest::Access<game::PauseSubState> {
  static auto& curSelected(auto& o) { return o.curSelected; }
  static auto& grpMenuShit(auto& o) { return o.grpMenuShit; }
  static auto& menuItems(auto& o) { return o.menuItems; }
  static auto& offsetChanged(auto& o) { return o.offsetChanged; }
  static auto& pauseMusic(auto& o) { return o.pauseMusic; }
  static auto& perSongOffset(auto& o) { return o.perSongOffset; }
};

namespace gametest {
using PauseSubStateAccess = gxtest::Access<game::PauseSubState>;
}  // namespace gametest
