/*
 * Opens ResultsScreen's fields to tests by reference; the accessors are templates over the
 * object's type, so a field renamed in the class breaks the build only where a test calls the
 * accessor that names it.
 */
#pragma once
// The fields of ResultsScreen that the tests read and set.
#include "game/screens/ResultsScreen.h"

template <>
struct gxtest::Access<game::ResultsScreen> {
  static auto& anotherBackground(auto& o) { return o.anotherBackground; }
  static auto& comboText(auto& o) { return o.comboText; }
  static auto& contText(auto& o) { return o.contText; }
  static auto& graph(auto& o) { return o.graph; }
  static auto& graphSprite(auto& o) { return o.graphSprite; }
  static auto& music(auto& o) { return o.music; }
  static auto& settingsText(auto& o) { return o.settingsText; }
  static auto& text(auto& o) { return o.text; }
};

namespace gametest {
using ResultsScreenAccess = gxtest::Access<game::ResultsScreen>;
}  // namespace gametest
