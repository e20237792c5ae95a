#pragma once
// The fields of MusicBeatState that the tests read and set.
#include "game/data/MusicBeatState.h"

template <>
struct gxtest::Access<game::MusicBeatState> {
  static auto& curBeat(auto& o) { return o.curBeat; }
  static auto& curStep(auto& o) { return o.curStep; }
  static auto& lastBeat(auto& o) { return o.lastBeat; }
};

namespace gametest {
using MusicBeatStateAccess = gxtest::Access<game::MusicBeatState>;
}  // namespace gametest
