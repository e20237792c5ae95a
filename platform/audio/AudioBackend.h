#pragma once
// What plays a sound's data: voices, each with a volume and a pan, on an
// output device that mixes in steps. The kit's channels sit on top
// (SoundChannel): they turn the raw readings below into the heard position
// (SoundMixer, MixClock, HeardClock). The real backend is OpenAL Soft (with
// silent voices when there is no device), tests use FakeAudioBackend. Every
// call comes from the main thread.
#include <cstdint>
#include <memory>

#include "platform/app/Clock.h"
#include "platform/audio/MixClock.h"
#include "platform/audio/PcmData.h"

namespace platform {

class AudioBackend {
 public:
  using Voice = uint32_t;  // 0: none

  // A voice's source offset (ms into its data: the next frame the device
  // mixes) and the device clock of the same mix, read together.
  struct Offset {
    double sourceMs = 0;
    double deviceMs = 0;
  };

  virtual ~AudioBackend() = default;

  // How many voices may play at once.
  virtual int32_t channelLimit() const = 0;
  // Starts the data at the source offset offsetMs (held to its length); 0
  // when the backend refuses.
  virtual Voice open(const PcmPtr& pcm, double offsetMs, double volume, double pan) = 0;
  virtual void setGain(Voice voice, double volume, double pan) = 0;
  virtual Offset offset(Voice voice) = 0;
  // True once the voice has played to its end.
  virtual bool finished(Voice voice) = 0;
  virtual void close(Voice voice) = 0;

  // The device's clock (ms it has mixed; it moves in mix periods).
  virtual double deviceClockMs() = 0;
  // How long after the device mixes a frame it is heard.
  virtual double latencyMs() = 0;
  // The steady clock the device clock is read against (the mixer's clock,
  // which is the application's once attached).
  virtual double nowMs() { return clock_ ? clock_->nowMs() : 0; }
  // Once per frame, from the mixer's poll before it looks for finished
  // voices: refill what streams, notice a lost device.
  virtual void poll() {}
  // The peaks (0..1) of the frames [end - window, end) of a voice whose data
  // has no samples of its own (a streamed track); false when the backend
  // does not have them.
  virtual bool peaks(Voice voice, int64_t end, int64_t window, double& left, double& right) {
    (void)voice, (void)end, (void)window;
    left = right = 0;
    return false;
  }

  // The mixer hands its clock over when it takes the backend, and its
  // estimate of the device's mixes (a backend that loses its device goes on
  // from the device time now, its last mix and the time since).
  void setClock(std::shared_ptr<Clock> clock) { clock_ = std::move(clock); }
  void setMixClock(const MixClock* mix) { mixClock_ = mix; }

 protected:
  std::shared_ptr<Clock> clock_;
  const MixClock* mixClock_ = nullptr;
};

}  // namespace platform
