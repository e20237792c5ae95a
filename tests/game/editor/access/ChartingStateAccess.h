/*
 * Gives tests named access to chosen fields of ChartingState by specializing gxtest::Access for
 * that class. Every accessor returns a reference to the member itself, so a test can assign
 * through it as well as read. The struct holds no state, and the alias in gametest is its short
 * name.
 */
#pragma once
// The fields of ChartingState that the tests read and set.
#include "game/editor/ChartingState.h"

template <>
struct gxtest::Access<game::ChartingState> {
  static auto& UI_box(auto& o) { return o.UI_box; }
  static auto& _file(auto& o) { return o._file; }
  static auto& _song(auto& o) { return o._song; }
  static auto& bpmTxt(auto& o) { return o.bpmTxt; }
  static auto& claps(auto& o) { return o.claps; }
  static auto& curRenderedNotes(auto& o) { return o.curRenderedNotes; }
  static auto& curRenderedSustains(auto& o) { return o.curRenderedSustains; }
  static auto& curSection(auto& o) { return o.curSection; }
  static auto& curSelectedNote(auto& o) { return o.curSelectedNote; }
  static auto& doSnapShit(auto& o) { return o.doSnapShit; }
  static auto& gridBG(auto& o) { return o.gridBG; }
  static auto& lastNote(auto& o) { return o.lastNote; }
  static auto& playClaps(auto& o) { return o.playClaps; }
  // The one accessor whose name differs from its field, which ends in an underscore.
  static auto& playTestError(auto& o) { return o.playTestError_; }
  static auto& tempBpm(auto& o) { return o.tempBpm; }
  static auto& typingShit(auto& o) { return o.typingShit; }
};

namespace gametest {
using ChartingStateAccess = gxtest::Access<game::ChartingState>;
}  // namespace gametest
