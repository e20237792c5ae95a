#pragma once
// The fields of OptionsMenu that the tests read and set.
#include "game/screens/OptionsMenu.h"

template <>
struct gxtest::Access<game::OptionsMenu> {
  static auto& blackBorder(auto& o) { return o.blackBorder; }
  static auto& curSelected(auto& o) { return o.curSelected; }
  static auto& currentDescription(auto& o) { return o.currentDescription; }
  static auto& grpControls(auto& o) { return o.grpControls; }
  static auto& isCat(auto& o) { return o.isCat; }
};

namespace gametest {
using OptionsMenuAccess = gxtest::Access<game::OptionsMenu>;
}  // namespace gametest
