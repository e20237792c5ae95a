/*
 * Opens StoryMenuState's fields to tests by reference, through accessors that do no work of their
 * own, so a test that writes a field here changes that one field and must set related ones itself.
 */
#pragma once
// The fields of StoryMenuState that the tests read and set.
#include "game/screens/StoryMenuState.h"

// An explicit specialization has to be declared before the first use that would instantiate Access
// for this class. Private members can be reached from here only if the class names this type a
// friend.
template <>
struct gxtest::Access<game::StoryMenuState> {
  static auto& curDifficulty(auto& o) { return o.curDifficulty; }
  static auto& curWeek(auto& o) { return o.curWeek; }
  static auto& difficultySelectors(auto& o) { return o.difficultySelectors; }
  static auto& errorText(auto& o) { return o.errorText; }
  static auto& grpLocks(auto& o) { return o.grpLocks; }
  static auto& grpWeekCharacters(auto& o) { return o.grpWeekCharacters; }
  static auto& grpWeekText(auto& o) { return o.grpWeekText; }
  static auto& intendedScore(auto& o) { return o.intendedScore; }
  static auto& leftArrow(auto& o) { return o.leftArrow; }
  static auto& lerpScore(auto& o) { return o.lerpScore; }
  static auto& movedBack(auto& o) { return o.movedBack; }
  static auto& scoreText(auto& o) { return o.scoreText; }
  static auto& selectedWeek(auto& o) { return o.selectedWeek; }
  static auto& sprDifficulty(auto& o) { return o.sprDifficulty; }
  static auto& stopspamming(auto& o) { return o.stopspamming; }
  static auto& txtTracklist(auto& o) { return o.txtTracklist; }
  static auto& txtWeekTitle(auto& o) { return o.txtWeekTitle; }
  static auto& weekData(auto& o) { return o.weekData; }
};

namespace gametest {
using StoryMenuStateAccess = gxtest::Access<game::StoryMenuState>;
}  // namespace gametest
