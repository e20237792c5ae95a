#pragma once
// The tests' backend: nothing is heard; time moves only when the test
// advances it (its own steady clock), playback ends at the end of the data
// or on demand, and the channel limit is whatever the test sets. Every play
// is kept in a log with its last volume and whether it was stopped, for
// tests that ask what was heard after the voice has gone.
//
// Two ways of reporting:
// - exact (the default): every reading gives the true position at the
//   fake's time, the device clock is that time and nothing is latent, so a
//   channel's position is exactly where the voice is;
// - stepped: like OpenAL Soft's output, the device mixes every period and
//   only then do its clock and the voices' offsets move (by a period), and
//   a mixed frame is heard `latencyMs` later. trueHeardMs() gives the
//   position such a device would really be playing, for tests of the
//   smoothing between the steps.
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class FakeAudioBackend : public AudioBackend {
 public:
  struct Steps {
    double periodMs = 1024.0 * 1000 / 44100;  // OpenAL Soft's default mix
    double latencyMs = 47.438;                // its null output's, measured
    double firstMixMs = 0;                    // the fake time of the first mix
    double deviceOriginMs = 5000;             // the device clock before it
  };

  struct VoiceState {
    PcmPtr pcm;
    double startMs = 0;   // the source offset it opened at
    double playedMs = 0;  // how far its source offset has moved since
    double volume = 1;
    double pan = 0;
    bool ended = false;
    double openedAt = 0;  // the fake time of the open
    double lastMixBefore = 0;  // stepped: the last mix at or before the open
  };

  struct Play {
    Voice voice = 0;
    PcmPtr pcm;
    double volume = 1;  // the last one set
    bool closed = false;
  };

  explicit FakeAudioBackend(int32_t limit = 32) : limit_(limit) {}
  // Reports in steps from now on (voices already open keep their offsets).
  void setSteps(const Steps& steps);
  bool stepped() const { return stepped_; }

  void setChannelLimit(int32_t limit) { limit_ = limit; }
  // Moves time, and every open voice, on by ms.
  void advance(double ms);
  double timeMs() const { return time_; }
  // Ends the voice (or every open voice) as if its data had run out.
  void endPlayback(Voice voice);
  void endAll();
  // Null for a closed voice.
  const VoiceState* voice(Voice voice) const;
  // Where the listener really is in the voice now (exact: the reported
  // position; stepped: between the steps, the latency taken off).
  double trueHeardMs(Voice voice) const;
  size_t openVoices() const { return voices_.size(); }
  int32_t opened() const { return opened_; }
  // Every voice opened, in order.
  const std::vector<Play>& plays() const { return plays_; }

  int32_t channelLimit() const override { return limit_; }
  Voice open(const PcmPtr& pcm, double offsetMs, double volume, double pan) override;
  void setGain(Voice voice, double volume, double pan) override;
  Offset offset(Voice voice) override;
  bool finished(Voice voice) override;
  void close(Voice voice) override;
  double deviceClockMs() override;
  double latencyMs() override { return stepped_ ? steps_.latencyMs : 0; }
  double nowMs() override { return time_; }

 private:
  Play* play(Voice voice);
  // Stepped: how many mixes have happened up to time t, and the last one's time.
  int64_t mixesBy(double t) const;
  double lastMixAt(double t) const;

  std::map<Voice, VoiceState> voices_;
  std::vector<Play> plays_;
  int32_t limit_;
  int32_t opened_ = 0;
  Voice next_ = 1;
  double time_ = 0;
  bool stepped_ = false;
  Steps steps_;
};

}  // namespace platform
