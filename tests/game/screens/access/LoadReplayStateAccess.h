#pragma once
// The fields of LoadReplayState that the tests read and set.
#include "game/screens/LoadReplayState.h"

template <>
struct gxtest::Access<game::LoadReplayState> {
  static auto& actualNames(auto& o) { return o.actualNames; }
  static auto& controlsStrings(auto& o) { return o.controlsStrings; }
  static auto& curSelected(auto& o) { return o.curSelected; }
  static auto& grpControls(auto& o) { return o.grpControls; }
  static auto& poggerDetails(auto& o) { return o.poggerDetails; }
};

namespace gametest {
using LoadReplayStateAccess = gxtest::Access<game::LoadReplayState>;
}  // namespace gametest
