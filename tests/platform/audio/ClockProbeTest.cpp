// The short form of the measuring program (bench/platform/audio): a
// 20-second track over the fake backend, exact and stepped like OpenAL
// Soft's output, at 60 and 120 updates a second.
#include <gtest/gtest.h>

#include "testing/AudioClockProbe.h"

namespace {

using gxtest::ClockBackend;

gxtest::ClockFigures run(ClockBackend backend, double rate, bool previous = false) {
  gxtest::ClockProbeOptions options;
  options.backend = backend;
  options.updatesPerSecond = rate;
  options.trackSeconds = 20;
  options.previousChannel = previous;
  gxtest::ClockFigures f = gxtest::measureAudioClock(options);
  std::printf("clock: %s%s\n", f.line().c_str(), previous ? " (previous channel)" : "");
  return f;
}

// A caller's own figures see every update, the marked ones once each.
TEST(ClockProbeTest, EveryUpdateReachesTheCallersHook) {
  gxtest::ClockProbeOptions options;
  options.backend = ClockBackend::FakeSteps;
  options.trackSeconds = 8;
  int64_t seen = 0, heardOnes = 0, marked = 0;
  double last = -1;
  bool inOrder = true;
  options.onUpdate = [&](const gxtest::ClockUpdate& u) {
    inOrder = inOrder && u.index == seen && u.clockMs >= last;
    ++seen;
    last = u.clockMs;
    if (u.heardMs >= 0) ++heardOnes;
    marked += int(u.afterResync) + int(u.afterStall) + int(u.afterResume);
  };
  const gxtest::ClockFigures f = gxtest::measureAudioClock(options);
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(heardOnes, f.updates);
  EXPECT_GT(seen, f.updates);  // the first updates come before anything is heard
  EXPECT_EQ(marked, 3);
}

TEST(ClockProbeTest, OverTheExactFakeTheClockIsWhatIsHeard) {
  for (double rate : {60.0, 120.0}) {
    gxtest::ClockFigures f = run(ClockBackend::Fake, rate);
    EXPECT_GT(f.updates, 18 * rate) << rate;
    EXPECT_EQ(f.within1msPct, 100) << rate;
    EXPECT_LE(f.maxAbsMs, 0.5) << rate;
    EXPECT_EQ(f.backwardSteps, 0) << rate;
    EXPECT_LE(f.vocalGapMs, 1) << rate;
    EXPECT_LE(f.stallAfterMs, 0.5) << rate;
    EXPECT_LE(f.resumeAfterMs, 0.5) << rate;
  }
}

TEST(ClockProbeTest, OverMixPeriodStepsTheClockRunsSmoothlyBetweenThem) {
  for (double rate : {60.0, 120.0}) {
    gxtest::ClockFigures f = run(ClockBackend::FakeSteps, rate);
    EXPECT_EQ(f.backwardSteps, 0) << rate;
    EXPECT_LE(f.vocalGapMs, 1) << rate;
    EXPECT_LE(f.stallAfterMs, 2) << rate;
    EXPECT_LE(f.resumeAfterMs, 2) << rate;
    EXPECT_GE(f.within1msPct, 90) << rate;
  }
  // What the channel gave before: the steps themselves, and a resynced
  // track one latency behind.
  for (double rate : {60.0, 120.0}) {
    gxtest::ClockFigures f = run(ClockBackend::FakeSteps, rate, true);
    EXPECT_GT(f.maxAbsMs, 20) << rate;
    EXPECT_GT(f.vocalGapMs, 40) << rate;
  }
}

}  // namespace
