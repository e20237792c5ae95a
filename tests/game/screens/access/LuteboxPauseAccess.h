#pragma once
// The fields of LuteboxPause that the tests read and set.
#include "game/screens/LuteboxPause.h"

template <>
struct gxtest::Access<game::LuteboxPause> {
  static auto& cancelButton(auto& o) { return o.cancelButton; }
  static auto& replayButton(auto& o) { return o.replayButton; }
  static auto& replaySelect(auto& o) { return o.replaySelect; }
};

namespace gametest {
using LuteboxPauseAccess = gxtest::Access<game::LuteboxPause>;
}  // namespace gametest
