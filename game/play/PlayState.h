#pragma once
// The screen that plays one chart. A song's set-up travels between screens in
// its statics: the screen that starts a song sets the chart, the difficulty
// and, for a replay, the replay and the replay flag, then switches to a new
// play state. The song's judgement counters are statics too; the rank texts
// and the results read them.
#include <cstdint>

#include "game/data/MusicBeatState.h"
#include "game/data/Replay.h"
#include "runtime/Record.h"

namespace game {

class PlayState : public MusicBeatState {
  GX_CLASS(PlayState, MusicBeatState)
 public:

 public:
  static rt::Ref<rt::Record> SONG;  // the chart being played (as loaded)
  static int32_t storyDifficulty;   // 0 easy, 1 normal, 2 hard
  static int32_t shits;
  static int32_t bads;
  static int32_t goods;
  static rt::Ref<Replay> rep;  // the replay being played back
  static bool loadRep;         // a replay is being played back
  static int32_t misses;

  // The start-up values (tests).
  static void resetStatics();

  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);
};

}  // namespace game
