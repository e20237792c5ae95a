// The real backend: a streamed track on OpenAL Soft's null output, and the
// silent voices that stand in when there is no device or it is lost.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/assets/Assets.h"
#include "SongBytes.h"
#include "platform/audio/Boot.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/display/Boot.h"
#include "runtime/Diagnostics.h"

using namespace platform;

namespace {

using gxtest::kSongPath;
using gxtest::songBytes;

rt::Ref<rt::Function> counter(int& n) {
  return rt::fn([&n](rt::Args) {
    ++n;
    return rt::Value();
  });
}

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("ALSOFT_DRIVERS", "null", 0);
    bootDisplay();
    bootAudio();
    bytes = songBytes();
    ASSERT_FALSE(bytes.empty()) << kSongPath;
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  void TearDown() override {
    rt::setTraceSink(nullptr);
    SoundMixer::reset();
  }
  bool said(const std::string& text) const {
    for (const std::string& l : lines)
      if (l.ends_with(text)) return true;
    return false;
  }
  // Polls in real time, every 5 ms, until done() or the time is up.
  template <class F>
  void pollFor(double ms, F done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(int64_t(ms * 1000));
    while (std::chrono::steady_clock::now() < until && !done()) {
      SoundMixer::poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::vector<uint8_t> bytes;
  std::vector<std::string> lines;
};

TEST_F(DeviceTest, AStreamedTrackPlaysItsOwnFramesToItsEndAndLoops) {
  auto openal = std::make_unique<OpenAlBackend>();
  if (!openal->valid()) GTEST_SKIP() << "no OpenAL device";
  SoundMixer::setBackend(std::move(openal));
  rt::Ref<Sound> song = Sound::fromBytes(bytes, kSongPath);
  const PcmPtr whole = decodeVorbis(bytes, kSongPath);
  ASSERT_TRUE(song && song->pcm()->streamed() && whole);
  const double length = song->get_length();
  const double start = length - 900;  // five buffers and the end, twice
  int completed = 0;
  rt::Ref<SoundChannel> c = song->play(start, 1);
  ASSERT_TRUE(c);
  c->addEventListener(SoundChannel::SOUND_COMPLETE, counter(completed));
  double last = c->get_position();
  int backwards = 0, loops = 0, peaksChecked = 0, peaksWrong = 0;
  const auto began = std::chrono::steady_clock::now();
  pollFor(10000, [&] {
    if (completed) return true;
    const double now = c->get_position();
    if (now < last) {
      // The one loop starts it again from its start (and on since then),
      // when the voice has played its last frame: what is heard then is
      // its end less the device's latency.
      if (now >= start && now < start + 60 && last > length - 120) ++loops;
      else ++backwards;
      if (loops != 1 || backwards) ADD_FAILURE() << "from " << last << " back to " << now;
    }
    last = now;
    // What the voice queued is the track's own frames: the peaks just
    // heard are the whole decode's at the same frame.
    const int64_t frame = whole->frameAt(now);
    double l = 0, r = 0, wl = 0, wr = 0;
    if (SoundMixer::backend().peaks(c->voice(), frame, SoundChannel::kPeakWindow, l, r)) {
      whole->peaks(frame, SoundChannel::kPeakWindow, wl, wr);
      ++peaksChecked;
      if (l != wl || r != wr) ++peaksWrong;
    }
    return false;
  });
  const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(loops, 1);
  EXPECT_EQ(backwards, 0);
  EXPECT_GT(peaksChecked, 100);
  EXPECT_EQ(peaksWrong, 0);
  // Not sooner than its frames take to play (a busy machine may take longer).
  EXPECT_GT(took, 1800 - 100);
  EXPECT_EQ(c->get_position(), length);
  EXPECT_FALSE(c->playing());
}

TEST_F(DeviceTest, WithoutADeviceEverySoundPlaysSilentlyOnTheLoopsClock) {
  auto none = std::make_unique<OpenAlBackend>("no such output device");
  EXPECT_FALSE(none->valid());
  EXPECT_TRUE(said("Audio: no output device; sounds play silently"));
  SoundMixer::setBackend(std::move(none));
  rt::Ref<Application> app = Application::createHeadless();
  SoundMixer::attach(*app);
  ManualClock& clock = *app->manualClock();
  // Sounds play on the loop's clock; the mixer's poll runs as in each frame.
  auto frame = [] { SoundMixer::poll(); };

  rt::Ref<Sound> song = Sound::fromBytes(bytes, kSongPath);
  const EmbeddedResource* r = findEmbeddedResource("gx/sounds/gx.ogg");
  rt::Ref<Sound> jingle = Sound::fromBytes(std::span<const uint8_t>(r->data, r->size));
  ASSERT_TRUE(song && jingle);
  int songDone = 0, jingleDone = 0;
  rt::Ref<SoundChannel> s = song->play(20000);
  rt::Ref<SoundChannel> j = jingle->play(0, 1);
  ASSERT_TRUE(s && j);
  s->addEventListener(SoundChannel::SOUND_COMPLETE, counter(songDone));
  j->addEventListener(SoundChannel::SOUND_COMPLETE, counter(jingleDone));
  clock.advance(250);
  frame();
  EXPECT_DOUBLE_EQ(s->get_position(), 20250);
  EXPECT_DOUBLE_EQ(j->get_position(), 250);
  EXPECT_DOUBLE_EQ(s->positionAt(app->elapsedMs() - 50), 20200);
  // The jingle plays to its end, once more (its loop), and completes.
  const double jingleLength = jingle->get_length();
  clock.advance(jingleLength);
  frame();
  EXPECT_EQ(jingleDone, 0);
  EXPECT_TRUE(j->playing());
  clock.advance(jingleLength);
  frame();
  EXPECT_EQ(jingleDone, 1);
  // The song too, at its length.
  clock.advance(song->get_length() - s->get_position());
  frame();
  EXPECT_EQ(songDone, 1);
  EXPECT_EQ(s->get_position(), song->get_length());
}

TEST_F(DeviceTest, ALostDeviceLeavesEverySoundGoingOnSilently) {
  auto openal = std::make_unique<OpenAlBackend>();
  if (!openal->valid()) GTEST_SKIP() << "no OpenAL device";
  OpenAlBackend* backend = openal.get();
  SoundMixer::setBackend(std::move(openal));
  rt::Ref<Sound> song = Sound::fromBytes(bytes, kSongPath);
  auto sinceMs = [](std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
  };
  const auto played = std::chrono::steady_clock::now();
  rt::Ref<SoundChannel> c = song->play(30000);
  ASSERT_TRUE(c);
  pollFor(300, [] { return false; });
  const double before = c->get_position();
  const auto readBefore = std::chrono::steady_clock::now();
  // It moved (a busy machine mixes late), and no further than the time
  // since (the first play of a new device may start up to a mix period
  // ahead: no mix has been seen yet to place the start against).
  EXPECT_GT(before, 30000 + 100);
  EXPECT_LE(before, 30000 + sinceMs(played) + 25);
  backend->loseDevice();
  EXPECT_FALSE(backend->valid());
  EXPECT_TRUE(said("Audio: the output device was lost; sounds go on silently"));
  // It goes on from where it was heard, on the loop's clock. The smoothed
  // position joins it within a few ms, or, when the device's last mixes
  // came late (a busy machine), waits up to two mix periods for it.
  const auto lost = std::chrono::steady_clock::now();
  const double after = c->get_position();
  EXPECT_GE(after, before - 25);
  EXPECT_LE(after, before + sinceMs(readBefore) + 25);
  pollFor(300, [] { return false; });
  // Bracket the reading with the wall clock: a busy machine can stop this
  // thread between the two reads.
  const double earliest = sinceMs(lost);
  const double moved = c->get_position() - after;
  const double latest = sinceMs(lost);
  constexpr double kTwoPeriods = 2 * 1024.0 * 1000 / 44100;
  EXPECT_GE(moved, earliest - kTwoPeriods - 5);
  EXPECT_LE(moved, latest + 15);
  EXPECT_TRUE(c->playing());
}

}  // namespace
