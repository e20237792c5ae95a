/*
 * Opens TitleState's fields to tests by reference; a caller that wants to keep a value from before
 * an update must copy it, since a reference bound with auto& shows the changed field afterwards.
 */
#pragma once
// The fields of TitleState that the tests read and set.
#include "game/screens/TitleState.h"

template <>
struct gxtest::Access<game::TitleState> {
  static auto& credGroup(auto& o) { return o.credGroup; }
  static auto& curWacky(auto& o) { return o.curWacky; }
  static auto& logoBl(auto& o) { return o.logoBl; }
  static auto& ngSpr(auto& o) { return o.ngSpr; }
  static auto& skippedIntro(auto& o) { return o.skippedIntro; }
  static auto& textGroup(auto& o) { return o.textGroup; }
  static auto& titleText(auto& o) { return o.titleText; }
  static auto& transitioning(auto& o) { return o.transitioning; }
};

namespace gametest {
using TitleStateAccess = gxtest::Access<game::TitleState>;
}  // namespace gametest
