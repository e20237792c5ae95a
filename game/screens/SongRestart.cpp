/*
 * Reads song and difficulty out of a replay record, loads the matching chart and starts it as a
 * single song. A caller must check the loaded chart for null before passing it on to be played.
 */
#include "game/screens/SongRestart.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "game/data/Highscore.h"
#include "game/data/Song.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "game/screens/SongNames.h"
#include "runtime/Diagnostics.h"
#include "runtime/Error.h"

namespace game {

// Truncates toward zero: 1.9 gives 1 and -1.9 gives -1. The range check must come before the cast,
// which is undefined for a double that does not fit.
int32_t replayDifficulty(const rt::Ref<rt::Record>& record) {
  const rt::Value diff = record ? record->get("songDiff") : rt::Value();
  if (!diff.isNumber()) return 0;
  const double d = std::trunc(diff.asNumber());
  // Out of range (or not a number) is no difficulty at all.
  if (!(d >= -1e9 && d <= 1e9)) return 0;
  return int32_t(d);
}

std::string replaySongName(const rt::Ref<rt::Record>& record) {
  const rt::Value name = record ? record->get("songName") : rt::Value();
  return name.isString() ? name.asString() : name.toString();
}

// For "Dad Battle" the chart name is built from "Dadbattle", while the loader's second argument
// keeps the name as given.
rt::Ref<rt::Record> loadSongChart(const std::string& song, int32_t difficulty) {
  std::string dashed = song;
  std::replace(dashed.begin(), dashed.end(), ' ', '-');
  const std::string chart = Highscore::formatSong(songTableKey(dashed), difficulty);
  try {
    return Song::loadFromJson(chart, song);
  } catch (const rt::Error& e) {
    GX_TRACE("The chart " + chart + " of \"" + song + "\" cannot be played: " + e.what());
    return nullptr;
  }
}

void playSingleSong(rt::Ref<rt::Record> chart, int32_t difficulty, int32_t week) {
  songSetup().setSong(std::move(chart));
  songSetup().isStoryMode = false;
  songSetup().storyDifficulty = difficulty;
  songSetup().storyWeek = week;
  gx::GxG::switchState(LoadingState::getNextState(newPlayState(), false));
}

}  // namespace game
