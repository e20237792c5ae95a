#pragma once
// The fields of MusicBeatSubstate that the tests read and set.
#include "game/data/MusicBeatSubstate.h"

template <>
struct gxtest::Access<game::MusicBeatSubstate> {
  static auto& curBeat(auto& o) { return o.curBeat; }
  static auto& curStep(auto& o) { return o.curStep; }
};

namespace gametest {
using MusicBeatSubstateAccess = gxtest::Access<game::MusicBeatSubstate>;
}  // namespace gametest
