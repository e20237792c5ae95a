/*
 * Gives tests references straight into a FreeplayState: each accessor takes the object by auto&
 * and returns auto&, so a write through it changes the object itself, while a const object yields
 * references that can only be read.
 */
#pragma once
// The fields of FreeplayState that the tests read and set.
#include "game/screens/FreeplayState.h"

template <>
struct gxtest::Access<game::FreeplayState> {
  static auto& curDifficulty(auto& o) { return o.curDifficulty; }
  static auto& curSelected(auto& o) { return o.curSelected; }
  static auto& diffCalcText(auto& o) { return o.diffCalcText; }
  static auto& diffText(auto& o) { return o.diffText; }
  static auto& grpSongs(auto& o) { return o.grpSongs; }
  static auto& iconArray(auto& o) { return o.iconArray; }
  static auto& intendedScore(auto& o) { return o.intendedScore; }
  static auto& lerpScore(auto& o) { return o.lerpScore; }
  static auto& scoreText(auto& o) { return o.scoreText; }
  static auto& songs(auto& o) { return o.songs; }
};

namespace gametest {
using FreeplayStateAccess = gxtest::Access<game::FreeplayState>;
}  // namespace gametest
