#pragma once
// A song's tallies: the judgement counters and misses of the song being
// played, the story week's running totals and the longest combo. The rank
// texts, the results and the next song of a week read them after the play
// state has gone. By name these are statics of the play state
// ("PlayState.sicks"); in C++ they are read here.
#include <cstdint>

namespace game {

struct SongTallies {
  int32_t sicks = 0;
  int32_t goods = 0;
  int32_t bads = 0;
  int32_t shits = 0;
  int32_t misses = 0;
  // The story week's totals over its finished songs: the misses, the
  // scores and the best of the songs' highest combos (the story menu
  // clears them when a week starts; the judgement counters above carry
  // the week by not being cleared between its songs).
  int32_t campaignMisses = 0;
  int32_t campaignScore = 0;
  int32_t weekScore = 0;
  int32_t highestCombo = 0;
  int32_t campaignHighestCombo = 0;
};

// The one set of tallies of the program.
SongTallies& songTallies();

}  // namespace game
