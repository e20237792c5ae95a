#pragma once
// How the results screen and the replay list start a song again: the chart
// of a song name at a difficulty (the name with blanks as "-", then the
// table key, with the difficulty's suffix; the folder from the name as
// stored), and the play state's statics for a single song. A chart that
// cannot be loaded is one diagnostic line and nothing changes, so the
// screen that asked stays usable.
#include <cstdint>
#include <string>

#include "runtime/Record.h"

namespace game {

// The record's "songDiff" as a whole number (a fraction cut off, anything
// else 0) and its "songName" as text ("null" when missing).
int32_t replayDifficulty(const rt::Ref<rt::Record>& record);
std::string replaySongName(const rt::Ref<rt::Record>& record);

// The chart of the song at that difficulty, or null after one line.
rt::Ref<rt::Record> loadSongChart(const std::string& song, int32_t difficulty);

// Free play of the chart at that difficulty and week: the statics set, then
// a switch to a new play state through the loading helper (music kept).
void playSingleSong(rt::Ref<rt::Record> chart, int32_t difficulty, int32_t week);

}  // namespace game
