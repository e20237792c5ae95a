#pragma once
// The tests' backend: nothing is heard; positions move only when the test
// advances the clock, playback ends at the end of the data or on demand, and
// the channel limit is whatever the test sets. Every play is kept in a log
// with its last volume and whether it was stopped, for tests that ask what
// was heard after the voice has gone.
#include <map>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace platform {

class FakeAudioBackend : public AudioBackend {
 public:
  struct VoiceState {
    PcmPtr pcm;
    double startMs = 0;
    double playedMs = 0;
    double volume = 1;
    double pan = 0;
    bool ended = false;
  };

  struct Play {
    Voice voice = 0;
    PcmPtr pcm;
    double volume = 1;  // the last one set
    bool closed = false;
  };

  explicit FakeAudioBackend(int32_t limit = 32) : limit_(limit) {}

  void setChannelLimit(int32_t limit) { limit_ = limit; }
  // Moves every open voice on by ms.
  void advance(double ms);
  // Ends the voice (or every open voice) as if its data had run out.
  void endPlayback(Voice voice);
  void endAll();
  // Null for a closed voice.
  const VoiceState* voice(Voice voice) const;
  size_t openVoices() const { return voices_.size(); }
  int32_t opened() const { return opened_; }
  // Every voice opened, in order.
  const std::vector<Play>& plays() const { return plays_; }

  int32_t channelLimit() const override { return limit_; }
  Voice open(const PcmPtr& pcm, double startMs, double volume, double pan) override;
  void setGain(Voice voice, double volume, double pan) override;
  double heardPositionMs(Voice voice) override;
  bool finished(Voice voice) override;
  void close(Voice voice) override;

 private:
  Play* play(Voice voice);

  std::map<Voice, VoiceState> voices_;
  std::vector<Play> plays_;
  int32_t limit_;
  int32_t opened_ = 0;
  Voice next_ = 1;
};

}  // namespace platform
