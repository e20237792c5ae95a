#pragma once
// The fields of KeyBindMenu that the tests read and set.
#include "game/screens/KeyBindMenu.h"

template <>
struct gxtest::Access<game::KeyBindMenu> {
  static auto& curSelected(auto& o) { return o.curSelected; }
  static auto& frames(auto& o) { return o.frames; }
  static auto& gpKeys(auto& o) { return o.gpKeys; }
  static auto& infoText(auto& o) { return o.infoText; }
  static auto& keyTextDisplay(auto& o) { return o.keyTextDisplay; }
  static auto& keys(auto& o) { return o.keys; }
  static auto& state(auto& o) { return o.state; }
};

namespace gametest {
using KeyBindMenuAccess = gxtest::Access<game::KeyBindMenu>;
}  // namespace gametest
