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

// The first step an update that moved the step from `from` to `to` reports:
// every positive step passed when the clock moved on by at most
// CATCH_UP_STEPS (a slow frame, or a clock that moves in chunks, must not
// swallow a beat: the screens start things on a given beat), else only the
// step reached (a jump back, or a seek). Greater than `to` when there is
// nothing to report.
constexpr int32_t CATCH_UP_STEPS = 16;
int64_t firstStepReported(int32_t from, int32_t to);

}  // namespace game
