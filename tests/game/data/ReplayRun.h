#pragma once
// A recorded run for replay tests and benchmarks, made from a seed: judged
// entries as the play state records them (hits with double offsets inside
// the window, every window bound and its neighbours among them; hold pieces
// marked -1, up to one and a half windows late; misses carrying the window),
// their judgements and score at the run's safe frames, and analysed presses
// with and without a nearest note.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/data/Analysis.h"
#include "runtime/Record.h"

namespace gametest {

struct ReplayRun {
  rt::Ref<rt::Array> notes;
  std::vector<std::string> judgements;
  rt::Ref<game::Analysis> analysis;
  int32_t score = 0;  // the default-window score of every entry not missed
};

// The hit window of a number of safe frames, in ms.
double safeZoneOf(int32_t safeFrames);

// Judges as a recording play state does: no replay loaded, bot play off.
ReplayRun makeReplayRun(int32_t safeFrames, size_t entries, size_t presses, uint64_t seed);

}  // namespace gametest
