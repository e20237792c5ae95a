#pragma once
// A song's set-up, which travels between screens: the screen that starts a
// song fills it (the chart, the story week and its playlist, the difficulty
// and, for a replay, the replay and the replay flag), then switches to a new
// play state, which reads it. By name these are statics of the play state
// ("PlayState.SONG"); in C++ they are read here. The play settings copied
// for one song are the changeables (game/data/PlayStateChangeables.h).
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Ref.h"

namespace gx {
class GxState;
}  // namespace gx

namespace rt {
class Record;
}  // namespace rt

namespace game {

class Replay;

struct SongSetup {
  rt::Ref<rt::Record> SONG;  // the chart being played (as loaded)
  bool isStoryMode = false;
  int32_t storyWeek = 0;
  std::vector<std::string> storyPlaylist;
  int32_t storyDifficulty = 1;  // 0 easy, 1 normal, 2 hard
  int32_t weekSong = 0;
  rt::Ref<Replay> rep;  // the replay being played back
  bool loadRep = false;  // a replay is being played back
  std::string curStage;
  bool showCutscene = true;
  bool offsetTesting = false;  // the song is the options' offset test
};

// The one set-up of the program.
SongSetup& songSetup();
// A value of the chart as text ("" when there is no chart or no such value).
std::string chartText(const char* key);
// Back to the start-up values (tests).
void resetSongSetup();

// A new play state, for the screen that has filled the set-up to switch to.
rt::Ref<gx::GxState> newPlayState();

}  // namespace game
