/*
 * Plays a generated track through the sound mixer and records how far the reported position strays
 * from the heard one. measureAudioClock installs the chosen backend, then repeats a cycle of
 * waiting, polling the mixer and comparing the two positions, with a resync, a stall and a pause
 * at fixed updates. Pacer hides whether time is simulated or real, and Track hides whether the
 * position comes from the channel or straight from the backend. Both tracks must be gone before
 * the mixer is reset, because stopping them uses its backend.
 */
#include "testing/AudioClockProbe.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Boot.h"

namespace gxtest {

namespace {

using platform::AudioBackend;
using platform::FakeAudioBackend;
using platform::PcmPtr;
using platform::SoundMixer;

constexpr int32_t kRate = 44100;

// A quiet two-tone stereo track.
PcmPtr generatedTrack(double seconds) {
  auto pcm = std::make_shared<platform::PcmData>();
  pcm->channels = 2;
  pcm->rate = kRate;
  const size_t frames = size_t(seconds * kRate);
  // Samples are interleaved: frame i has its two channels at 2i and 2i + 1.
  pcm->samples.resize(frames * 2);
  for (size_t i = 0; i < frames; ++i) {
    pcm->samples[2 * i] = int16_t(2000 * std::sin(double(i) * 0.0627));
    pcm->samples[2 * i + 1] = int16_t(2000 * std::sin(double(i) * 0.0419));
  }
  return pcm;
}

// Time for the run: the fake's own, or the steady clock in real time.
class Pacer {
 public:
  // A null fake selects real time.
  explicit Pacer(FakeAudioBackend* fake) : fake_(fake), next_(std::chrono::steady_clock::now()) {}
  void wait(double ms) {
    if (fake_) {
      fake_->advance(ms);
      return;
    }
    // The deadline moves on from the previous deadline, not from the current time, so late
    // wake-ups do not add up over the run.
    next_ += std::chrono::nanoseconds(int64_t(ms * 1e6));
    std::this_thread::sleep_until(next_);
  }

 private:
  FakeAudioBackend* fake_;
  std::chrono::steady_clock::time_point next_;
};

// One track as the run plays it: through the kit's sound and channel, or as
// the channel read it before (the heard position, held from going back).
class Track {
 public:
  Track(const PcmPtr& pcm, const ClockProbeOptions& options, FakeAudioBackend* fake)
      : pcm_(pcm), options_(options), fake_(fake) {
    sound_ = rt::New<platform::Sound>();
    sound_->setPcm(pcm);
  }
  ~Track() { stop(); }

  void play(double positionMs) {
    stop();
    // This path opens a voice on the backend directly and restarts the held clock at the new
    // position; otherwise a seek backwards would stay stuck at the old maximum.
    if (options_.previousChannel) {
      voice_ = SoundMixer::backend().open(pcm_, positionMs, 1, 0);
      previousClock_ = positionMs;
    } else {
      channel_ = sound_->play(positionMs);
      // The channel's voice is kept for heard(), which asks the backend about it; 0 stands for no
      // voice.
      voice_ = channel_ ? channel_->voice() : 0;
    }
  }
  void stop() {
    // A voice obtained through a channel is stopped through that channel; close is for voices this
    // class opened itself.
    if (channel_) channel_->stop();
    else if (voice_) SoundMixer::backend().close(voice_);
    channel_ = nullptr;
    voice_ = 0;
  }
  bool playing() const {
    return options_.previousChannel ? voice_ && !SoundMixer::backend().finished(voice_)
                                    : channel_ && channel_->playing();
  }
  double clock() {
    if (!options_.previousChannel) return channel_ ? channel_->get_position() : 0;
    AudioBackend& b = SoundMixer::backend();
    // The inner max hides the negative time before the first frame is heard, the outer one keeps
    // the clock from going back.
    previousClock_ = std::max(previousClock_, std::max(0.0, b.offset(voice_).sourceMs - b.latencyMs()));
    return previousClock_;
  }
  double heard() {
    if (fake_) return fake_->trueHeardMs(voice_);
    AudioBackend& b = SoundMixer::backend();
    return b.offset(voice_).sourceMs - b.latencyMs();
  }

 private:
  PcmPtr pcm_;
  const ClockProbeOptions& options_;
  FakeAudioBackend* fake_;
  rt::Ref<platform::Sound> sound_;
  rt::Ref<platform::SoundChannel> channel_;
  AudioBackend::Voice voice_ = 0;
  double previousClock_ = 0;
};

const char* backendName(ClockBackend b) {
  switch (b) {
    case ClockBackend::Fake: return "fake";
    case ClockBackend::FakeSteps: return "fake-steps";
    case ClockBackend::OpenAl: return "openal";
  }
  return "?";
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Nearest-rank percentile: for 150 values and p = 0.99, ceil(148.5) = 149, so index 148 is
  // taken.
  const size_t at = std::min(values.size() - 1, size_t(std::ceil(p * double(values.size()))) - 1);
  return values[at];
}

}  // namespace

std::string ClockFigures::line() const {
  char text[320];
  std::snprintf(text, sizeof text,
                "backend=%s updates=%lld within_1ms_pct=%.1f p99_abs_ms=%.2f max_abs_ms=%.2f backward_steps=%lld "
                "vocal_gap_ms=%.2f stall_after_ms=%.2f resume_after_ms=%.2f",
                backend.c_str(), static_cast<long long>(updates), within1msPct, p99AbsMs, maxAbsMs,
                static_cast<long long>(backwardSteps), vocalGapMs, stallAfterMs, resumeAfterMs);
  return text;
}

ClockFigures measureAudioClock(const ClockProbeOptions& options) {
  platform::bootDisplay();
  platform::bootAudio();
  ClockFigures figures;
  // Set before the device check, so a run that could not start still names its backend.
  figures.backend = backendName(options.backend);
  FakeAudioBackend* fake = nullptr;
  if (options.backend == ClockBackend::OpenAl) {
    auto openal = std::make_unique<platform::OpenAlBackend>();
    if (!openal->valid()) return figures;
    SoundMixer::setBackend(std::move(openal));
  } else {
    auto backend = std::make_unique<FakeAudioBackend>();
    if (options.backend == ClockBackend::FakeSteps) backend->setSteps(FakeAudioBackend::Steps{});
    // The raw pointer is taken before ownership moves to the mixer; it is used to advance time and
    // read the true position.
    fake = backend.get();
    SoundMixer::setBackend(std::move(backend));
  }
  figures.ran = true;

  const PcmPtr pcm = generatedTrack(options.trackSeconds);
  const double period = 1000.0 / options.updatesPerSecond;
  // Leaves 1.5 s of the track unused, as the stall plays 0.5 s of it on top of the counted
  // updates. With 180 s at 120 updates a second, total is 21420, the resync falls at 7140, the
  // stall at 14280 and the resume at 17850.
  const int64_t total = int64_t((options.trackSeconds - 1.5) * options.updatesPerSecond);
  const int64_t vocalAt = total / 3, stallAt = 2 * total / 3, resumeAt = 5 * total / 6;
  // The gap is read a quarter of a second after the resync, 30 updates at 120 a second, when both
  // tracks have had time to run.
  const int64_t gapAt = vocalAt + int64_t(0.25 * options.updatesPerSecond);
  Pacer pacer(fake);
  {
    Track inst(pcm, options, fake), vocals(pcm, options, fake);
    inst.play(0);
    std::vector<double> errors;
    errors.reserve(size_t(total));
    // Minus infinity keeps the first update from counting as a backward step.
    double last = -std::numeric_limits<double>::infinity();
    for (int64_t k = 0; k < total; ++k) {
      // Comes on top of the normal wait below, so this update sees 500 ms plus one period pass at
      // once.
      if (k == stallAt) pacer.wait(500);
      if (k == resumeAt) {
        // The position is read before stopping, since a stopped track has no channel to ask and
        // reads as 0.
        const double at = inst.clock();
        inst.stop();
        pacer.wait(200);
        inst.play(at);
      }
      pacer.wait(period);
      // Polled after the wait and before any position is read, so the comparison sees the mixer's
      // state for this update.
      SoundMixer::poll();
      if (!inst.playing()) break;
      const double clock = inst.clock(), heard = inst.heard();
      const double error = std::abs(clock - heard);
      // Until the first frame is heard there is nothing to compare with.
      if (heard >= 0) errors.push_back(error);
      if (clock < last) ++figures.backwardSteps;
      last = clock;
      if (options.onUpdate) {
        ClockUpdate u;
        u.index = k, u.clockMs = clock, u.heardMs = heard;
        // The second track starts after this callback at vocalAt, so the first update to follow
        // the resync is the next one. The stall and the pause happen before the callback, in the
        // same update.
        u.afterResync = k == vocalAt + 1, u.afterStall = k == stallAt, u.afterResume = k == resumeAt;
        options.onUpdate(u);
      }
      if (k == stallAt) figures.stallAfterMs = error;
      if (k == resumeAt) figures.resumeAfterMs = error;
      if (k == vocalAt) vocals.play(clock);
      if (k == gapAt) {
        figures.vocalGapMs = std::abs(inst.heard() - vocals.heard());
        vocals.stop();
      }
    }
    // Counts the compared updates, leaving out those before the first heard frame.
    figures.updates = int64_t(errors.size());
    const auto close = std::count_if(errors.begin(), errors.end(), [](double e) { return e <= 1.0; });
    figures.within1msPct = errors.empty() ? 0 : 100.0 * double(close) / double(errors.size());
    figures.p99AbsMs = percentile(errors, 0.99);
    figures.maxAbsMs = errors.empty() ? 0 : *std::max_element(errors.begin(), errors.end());
  }
  SoundMixer::reset();
  return figures;
}

}  // namespace gxtest
