#pragma once
// The audio layer's state: the backend, the playing channels, the sounds
// still loading, and the clocks. Its poll runs once per frame on the main
// thread (attached to the application's frame, before "enterFrame"): it lets
// the backend refill its streams, ends finished channels and finishes loads,
// raising their events there.
//
// Positions: a voice's heard position is its source offset less the
// output latency at the moment of the device's last mix, plus the time
// since that mix (MixClock); a channel smooths it (HeardClock). Seeking is
// the inverse: a start at a position opens the voice that far ahead of it
// (the latency, less the time since the last mix), so what is heard at that
// moment is the position asked.
#include <memory>

#include "platform/app/Clock.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/MixClock.h"
#include "runtime/Ref.h"

namespace platform {

class Application;
class Sound;
class SoundChannel;

class SoundMixer {
 public:
  // The backend, made on first use: OpenAL Soft unless one was set.
  static AudioBackend& backend();
  // Stops every channel without events and replaces the backend (tests pass
  // a FakeAudioBackend; null goes back to OpenAL on next use).
  static void setBackend(std::unique_ptr<AudioBackend> backend);
  // Makes the application run poll() in each frame, and takes its clock.
  static void attach(Application& application);
  static void poll();
  // Stops every channel without events, drops the backend and pending
  // loads, and goes back to a clock of its own (detached).
  static void reset();

  static size_t playingChannels();

  // The game loop's time now (the attached application's elapsedMs, the
  // time base of its OS events); a clock of the mixer's own until attached.
  static double eventClockMs();

  // For Sound and SoundChannel.
  static void add(const rt::Ref<SoundChannel>& channel);
  static void remove(SoundChannel* channel);
  static void addLoading(const rt::Ref<Sound>& sound);
  // The source offset that makes positionMs heard now (a start at 0 plays
  // from the first frame: it is heard after the latency).
  static double sourceOffsetFor(double positionMs);
  // A voice's heard position now (one reading of the backend); nowMs is set
  // to the backend's nowMs() read with it.
  static double heardMs(AudioBackend::Voice voice, double& nowMs);
  static const MixClock& mixClock();
};

}  // namespace platform
