#pragma once
// One playing instance of a sound. Its events ("soundComplete") are raised by
// the mixer's per-frame poll on the main thread, never from the audio thread;
// after stop() nothing more is raised.
//
// `position` is the heard position, smooth and monotonic (HeardClock over
// the mixer's readings): it starts at the position the channel was played
// at, and a start past 0 is heard there at once (SoundMixer opens the voice
// ahead by the output latency).
#include "platform/audio/AudioBackend.h"
#include "platform/audio/HeardClock.h"
#include "platform/audio/SoundTransform.h"
#include "platform/display/EventDispatcher.h"

namespace platform {

class SoundChannel : public EventDispatcher {
  GX_CLASS(SoundChannel, EventDispatcher)
 public:
  static const char* const SOUND_COMPLETE;
  // Frames over which the peaks are measured (about 23 ms at 44.1 kHz).
  static constexpr int64_t kPeakWindow = 1024;

  void construct() {}

  // The play position in ms as heard; it never goes back while playing and
  // stays where it was once the channel stopped.
  double get_position();
  // The position that was heard at an instant of the game loop's clock
  // (SoundMixer::eventClockMs, the time base of key events): the position
  // now less the instant's age, never before the start of this play. A
  // stopped channel answers where it stopped.
  double positionAt(double instantMs);
  // The channel's volume times the largest sample just heard, 0..1.
  double get_leftPeak();
  double get_rightPeak();
  // A copy of the channel's volume and pan.
  rt::Ref<SoundTransform> get_soundTransform() const;
  // Copies volume and pan: later changes of the transform do not reach the
  // channel until it is assigned again.
  rt::Ref<SoundTransform> set_soundTransform(const rt::Ref<SoundTransform>& transform);
  void stop();

  // For the mixer.
  bool playing() const { return voice_ != 0; }
  AudioBackend::Voice voice() const { return voice_; }
  void start(PcmPtr pcm, AudioBackend::Voice voice, double startMs, int32_t loops, double volume, double pan);
  // The backend finished the voice: loop again or end; true when it ended.
  bool voiceFinished(AudioBackend& backend);
  // Ends without an event (the backend is being replaced).
  void detach();

 private:
  void peaks(double& left, double& right);

  PcmPtr pcm_;
  AudioBackend::Voice voice_ = 0;
  double startMs_ = 0;
  double position_ = 0;
  double playedFrom_ = 0;  // where the current voice started
  double volume_ = 1;
  double pan_ = 0;
  int32_t loopsLeft_ = 0;
  HeardClock clock_;
};

}  // namespace platform
