#pragma once
// The audio layer's state: the backend, the playing channels and the sounds
// still loading. Its poll runs once per frame on the main thread (attached to
// the application's frame, before "enterFrame"): it ends finished channels and
// finishes loads, raising their events there.
#include <memory>

#include "platform/audio/AudioBackend.h"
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
  // Makes the application run poll() in each frame.
  static void attach(Application& application);
  static void poll();
  // Stops every channel without events and drops the backend and pending loads.
  static void reset();

  static size_t playingChannels();

  // For Sound and SoundChannel.
  static void add(const rt::Ref<SoundChannel>& channel);
  static void remove(SoundChannel* channel);
  static void addLoading(const rt::Ref<Sound>& sound);
};

}  // namespace platform
