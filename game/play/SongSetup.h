#pragma once
// A song's set-up, which travels between screens: the screen that starts a
// song fills it (the chart, the story week and its playlist, the difficulty
// and, for a replay, the replay and the replay flag), then switches to a new
// play state, which reads it. By name these are statics of the play state
// ("PlayState.SONG"); in C++ they are read here. The play settings copied
// for one song are the changeables (game/data/PlayStateChangeables.h).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/Chart.h"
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
  // The chart being played, in two forms: the record as loaded, which the
  // song's script and the chart editor read (and the editor writes) by
  // name, and the game's form of it, which everything else reads, made
  // from the record by the chart reader each time a record is set.
  const rt::Ref<rt::Record>& song() const { return song_; }
  const Chart& chart() const;  // an empty chart when none is set
  // Both set (null: none). A record the reader refuses raises "Cannot load
  // chart: <reason>" and leaves the set-up as it was. The notes the reader
  // leaves out are told here, each time a chart is set to be played. A
  // record changed in place (the editor's) is set again before it is played.
  void setSong(rt::Ref<rt::Record> song);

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

 private:
  rt::Ref<rt::Record> song_;
  std::shared_ptr<const Chart> chart_;
};

// The one set-up of the program.
SongSetup& songSetup();
// Back to the start-up values (tests).
void resetSongSetup();
// The chart record by name ("PlayState.SONG"), both ways.
rt::Ref<rt::Record> setUpSongRecord();
rt::Ref<rt::Record> setSetUpSongRecord(rt::Ref<rt::Record> song);

// A new play state, for the screen that has filled the set-up to switch to.
rt::Ref<gx::GxState> newPlayState();

}  // namespace game
