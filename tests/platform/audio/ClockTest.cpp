// The channel's clock: the heard position between the device's mixes,
// seeks heard at once, and positions at past instants of the game loop.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/app/Application.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/HeardClock.h"
#include "platform/audio/MixClock.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Boot.h"

using namespace platform;

namespace {

// A silent stereo track of the given length.
rt::Ref<Sound> track(double seconds) {
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = 2;
  pcm->rate = 44100;
  pcm->samples.assign(size_t(seconds * 44100) * 2, 0);
  auto sound = rt::New<Sound>();
  sound->setPcm(pcm);
  return sound;
}

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bootDisplay();
    bootAudio();
    auto fake = std::make_unique<FakeAudioBackend>();
    fake->setSteps(FakeAudioBackend::Steps{});
    backend = fake.get();
    SoundMixer::setBackend(std::move(fake));
  }
  void TearDown() override { SoundMixer::reset(); }

  // Updates at the rate for ms, reading the channel each time.
  void run(const rt::Ref<SoundChannel>& c, double ms, double rate = 120) {
    for (int i = 0; i < int(std::lround(ms * rate / 1000)); ++i) {
      backend->advance(1000 / rate);
      SoundMixer::poll();
      c->get_position();
    }
  }

  FakeAudioBackend* backend = nullptr;
};

TEST_F(ClockTest, AStartFromTheBeginningWaitsUntilHeardAndASeekIsHeardAtOnce) {
  rt::Ref<Sound> song = track(30);
  rt::Ref<SoundChannel> first = song->play();
  ASSERT_TRUE(first);
  // Nothing of it is heard for the latency: the position waits at 0.
  backend->advance(30);
  EXPECT_LT(backend->trueHeardMs(first->voice()), 0);
  EXPECT_EQ(first->get_position(), 0);
  run(first, 1000);
  EXPECT_NEAR(first->get_position(), backend->trueHeardMs(first->voice()), 1);

  // Set to a time, a channel is heard there at once, and goes on from it.
  rt::Ref<SoundChannel> second = song->play(12345);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->get_position(), 12345);
  EXPECT_NEAR(backend->trueHeardMs(second->voice()), 12345, 1);
  run(second, 500);
  EXPECT_NEAR(second->get_position(), 12345 + 500, 2);
  EXPECT_NEAR(second->get_position(), backend->trueHeardMs(second->voice()), 1);
  // The offset it opened at is ahead by the latency, less the time since the mix.
  EXPECT_GT(backend->voice(second->voice())->startMs, 12345 + FakeAudioBackend::Steps{}.latencyMs - 23.3);
  EXPECT_LE(backend->voice(second->voice())->startMs, 12345 + FakeAudioBackend::Steps{}.latencyMs);
}

TEST_F(ClockTest, APositionAtAnEarlierInstantOfTheLoopIsThePositionThen) {
  rt::Ref<Application> app = Application::createHeadless();
  SoundMixer::attach(*app);
  rt::Ref<Sound> song = track(30);
  run(song->play(), 200);  // the device's mixes measured
  const double played = app->elapsedMs();
  rt::Ref<SoundChannel> c = song->play(1000);
  ASSERT_TRUE(c);
  // The game loop and the audio both move 100 ms.
  app->manualClock()->advance(100);
  backend->advance(100);
  const double now = c->get_position();
  EXPECT_NEAR(now, 1100, 1);
  EXPECT_DOUBLE_EQ(c->positionAt(app->elapsedMs() - 30), now - 30);
  EXPECT_DOUBLE_EQ(c->positionAt(app->elapsedMs()), now);
  EXPECT_DOUBLE_EQ(c->positionAt(app->elapsedMs() + 5), now);  // no later than now
  EXPECT_DOUBLE_EQ(c->positionAt(played - 50), 1000);          // never before the play
  EXPECT_DOUBLE_EQ(c->positionAt(std::numeric_limits<double>::quiet_NaN()), now);
  c->stop();
  EXPECT_DOUBLE_EQ(c->positionAt(played), now);
}

TEST(MixClockTest, FindsTheMixesBetweenReadingsAndFollowsAStalledDevice) {
  const double period = 1024.0 * 1000 / 44100;
  MixClock mix;
  // A device clock that is the steady clock: exact from the first reading.
  for (double t : {10.0, 18.5, 30.0}) {
    mix.observe(t + 500, t);
    EXPECT_DOUBLE_EQ(mix.sinceMix(t + 500, t), 0);
  }
  // Mixes every period at 3 + k * period (device time 1000 + k * period),
  // read at 120 a second: the time since the last mix is found within
  // half a millisecond after a second of readings, and stays.
  mix.reset();
  auto deviceAt = [&](double t) { return 1000 + std::floor((t - 3) / period) * period; };
  double worst = 0;
  for (double t = 3; t < 3000; t += 1000.0 / 120) {
    mix.observe(deviceAt(t), t);
    const double truth = t - (3 + (deviceAt(t) - 1000));
    if (t > 1000) worst = std::max(worst, std::abs(mix.sinceMix(deviceAt(t), t) - truth));
  }
  EXPECT_LT(worst, 0.5);
  EXPECT_NEAR(mix.period(), period, 1e-9);
  // The device stops mixing: nothing is heard beyond two periods past its
  // last mix. When it mixes again it has lost time: a reading more than a
  // period later than the estimate starts it again from there.
  const double last = deviceAt(2999);
  mix.observe(last, 3200);
  EXPECT_NEAR(mix.sinceMix(last, 3200), 2 * period, 1e-6);
  mix.observe(last + period, 3400);
  EXPECT_NEAR(mix.deviceAt(3400), last + period, 1e-9);
}

TEST(HeardClockTest, RunsOnBetweenReadingsNeverBackAndWaitsForStoppedAudio) {
  HeardClock clock;
  clock.start(1000, 0);
  EXPECT_EQ(clock.update(1008, 8), 1008);  // a reading that agrees is taken as it is
  EXPECT_EQ(clock.valueAt(12), 1012);
  // Ahead by 2 ms: closed by 5 % of the elapsed time per reading.
  EXPECT_DOUBLE_EQ(clock.update(1018, 16), 1016 + 0.4);
  // Behind by 3 ms: slowed by 5 %, not stepped back.
  EXPECT_DOUBLE_EQ(clock.update(1021.4, 24), 1024.4 - 0.4);
  // The audio stopped (the data ended, the device stalled): the clock waits.
  const double held = clock.value();
  EXPECT_EQ(clock.update(held - 1, 100), held);
  EXPECT_EQ(clock.update(held + 2, 110), held + 2);
  // Far ahead (40 ms and more) is taken at once.
  EXPECT_EQ(clock.update(held + 200, 120), held + 200);
}

}  // namespace
