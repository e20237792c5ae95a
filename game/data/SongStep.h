#pragma once
// The step of the song position under the song clock's tempo-change map:
// the last entry at or before the position gives its stepTime, plus the whole
// steps since its songTime at the current step length. Entries without a
// songTime are skipped; a position before every entry counts from 0. The
// result is floored (negative positions give negative steps) and held at the
// int32 limits; NaN gives 0.
#include <cstdint>

namespace game {

// Whether an entry is taken when the position is exactly at its songTime
// (the states take it, the sub-states only once the position is past it).
enum class AtEntryTime { Taken, NotYet };

int32_t songStep(AtEntryTime atEntryTime);

// The steps a screen reports as the song position moves. An update that
// moved the step forward reports every positive step passed when the clock
// moved on by at most CATCH_UP_STEPS (a slow frame, or a clock that moves in
// chunks, must not swallow a beat: the screens start things on a given
// beat), else only the step reached (a seek). A step is reported once: a
// small step back (the clock set back onto the music) reports nothing, and
// the steps up to the highest one reported are not reported again on the way
// forward. A jump back by more than CATCH_UP_STEPS (a seek, a track that
// starts again) or into the count-in (a negative step: the song started
// again) reports the step reached, and the steps after it follow again.
constexpr int32_t CATCH_UP_STEPS = 16;

class StepTracker {
 public:
  struct Range {
    int64_t first = 1, last = 0;  // empty when first > last
  };
  Range reach(int32_t step);

 private:
  int64_t highest_ = 0;  // the highest step reported, or where a jump back landed
};

}  // namespace game
