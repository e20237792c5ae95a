#pragma once
// What plays PCM: voices over a shared buffer, each with a volume and a pan.
// The kit's channels sit on top (SoundChannel); the real backend is OpenAL
// Soft, tests use FakeAudioBackend. Every call comes from the main thread.
#include <cstdint>

#include "platform/audio/PcmData.h"

namespace platform {

class AudioBackend {
 public:
  using Voice = uint32_t;  // 0: none
  virtual ~AudioBackend() = default;

  // How many voices may play at once.
  virtual int32_t channelLimit() const = 0;
  // Starts pcm at startMs; 0 when the backend refuses.
  virtual Voice open(const PcmPtr& pcm, double startMs, double volume, double pan) = 0;
  virtual void setGain(Voice voice, double volume, double pan) = 0;
  // The position in ms of what the listener hears now (the output latency
  // taken off where the backend knows it).
  virtual double heardPositionMs(Voice voice) = 0;
  // True once the voice has played to its end.
  virtual bool finished(Voice voice) = 0;
  virtual void close(Voice voice) = 0;
};

}  // namespace platform
