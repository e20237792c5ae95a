/*
 * Opens GameplayCustomizeState's fields to tests through static accessors that return references
 * and copy nothing, so a reference taken here must not be used once the object it came from is
 * gone.
 */
#pragma once
// The fields of GameplayCustomizeState that the tests read and set.
#include "game/screens/GameplayCustomizeState.h"

template <>
struct gxtest::Access<game::GameplayCustomizeState> {
  static auto& camHUD(auto& o) { return o.camHUD; }
  static auto& defaultX(auto& o) { return o.defaultX; }
  static auto& defaultY(auto& o) { return o.defaultY; }
  static auto& playerStrums(auto& o) { return o.playerStrums; }
  static auto& sick(auto& o) { return o.sick; }
  static auto& strumLine(auto& o) { return o.strumLine; }
  static auto& strumLineNotes(auto& o) { return o.strumLineNotes; }
};

namespace gametest {
using GameplayCustomizeStateAccess = gxtest::Access<game::GameplayCustomizeState>;
}  // namespace gametest
