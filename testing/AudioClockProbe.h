#pragma once
// Measures the audio layer's clock: a generated track plays over a backend
// at a number of updates a second, and at every update the channel's
// position is compared with what is heard. Used by the measuring program
// (bench/platform/audio) and, in a short form, by the tests.
//
// One run: the track from its start to its end; a third of the way in, a
// second track is set to the first one's time (the vocals' resync); at two
// thirds the updates stall for 0.5 s; at five sixths the first track pauses
// for 0.2 s and resumes where it was.
//
// What is heard: over the exact fake, its true position; over the stepped
// fake, the position between its steps (FakeAudioBackend::trueHeardMs); over
// OpenAL Soft's output, the position it reports (the source offset less the
// latency, which moves in mix periods).
#include <cstdint>
#include <functional>
#include <string>

namespace gxtest {

enum class ClockBackend { Fake, FakeSteps, OpenAl };

// One update of a run, as the figures see it (for a caller that adds figures
// of its own, such as a song clock driven by the channel's position).
struct ClockUpdate {
  int64_t index = 0;
  double clockMs = 0;  // the first track's position, as the game reads it
  double heardMs = 0;  // what is heard of it (negative before its first frame)
  // The update just after the resync of the second track, the stall, the
  // pause and resume.
  bool afterResync = false, afterStall = false, afterResume = false;
};

struct ClockProbeOptions {
  ClockBackend backend = ClockBackend::Fake;
  double updatesPerSecond = 120;
  double trackSeconds = 180;
  // The channel as it was before the clock: the raw heard position, held
  // from going back, and seeks that start the source at the time asked.
  bool previousChannel = false;
  // Called after the mixer's poll of every update.
  std::function<void(const ClockUpdate&)> onUpdate;
};

struct ClockFigures {
  std::string backend;  // "fake", "fake-steps", "openal"
  bool ran = false;     // false: no OpenAL device
  int64_t updates = 0;
  double within1msPct = 0;  // updates with |clock - heard| <= 1 ms
  double p99AbsMs = 0;
  double maxAbsMs = 0;
  int64_t backwardSteps = 0;  // updates whose clock is below the last one's
  double vocalGapMs = 0;      // |heard of the first track - heard of the second| after the resync
  double stallAfterMs = 0;    // |clock - heard| at the update after the stall
  double resumeAfterMs = 0;   // ... and after the resume

  // "backend=<b> updates=<n> within_1ms_pct=<p> p99_abs_ms=<x> max_abs_ms=<y>
  // backward_steps=<b> vocal_gap_ms=<v> stall_after_ms=<t> resume_after_ms=<u>"
  std::string line() const;
};

ClockFigures measureAudioClock(const ClockProbeOptions& options);

}  // namespace gxtest
