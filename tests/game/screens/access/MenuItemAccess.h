#pragma once
// The fields of MenuItem that the tests read and set.
#include "game/screens/MenuItem.h"

template <>
struct gxtest::Access<game::MenuItem> {
  static auto& fakeFramerate(auto& o) { return o.fakeFramerate; }
  static auto& flashingInt(auto& o) { return o.flashingInt; }
  static auto& isFlashing(auto& o) { return o.isFlashing; }
  static auto& week(auto& o) { return o.week; }
};

namespace gametest {
using MenuItemAccess = gxtest::Access<game::MenuItem>;
}  // namespace gametest
