#pragma once
// The fields of MainMenuState that the tests read and set.
#include "game/screens/MainMenuState.h"

template <>
struct gxtest::Access<game::MainMenuState> {
  static auto& camFollow(auto& o) { return o.camFollow; }
  static auto& curSelected(auto& o) { return o.curSelected; }
  static auto& magenta(auto& o) { return o.magenta; }
  static auto& menuItems(auto& o) { return o.menuItems; }
  static auto& optionShit(auto& o) { return o.optionShit; }
  static auto& selectedSomethin(auto& o) { return o.selectedSomethin; }
};

namespace gametest {
using MainMenuStateAccess = gxtest::Access<game::MainMenuState>;
}  // namespace gametest
