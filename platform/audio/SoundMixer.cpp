/*
 * Owns the audio backend, the playing channels and the pending loads, and drives them from one
 * poll per frame. The poll first finishes loads, then lets the backend work, then retires ended
 * channels and raises their events. It also relates the device's clock to the steady clock through
 * one MixClock, which sourceOffsetFor and heardMs use to convert between the position in the
 * source and the position heard. Changing the backend or the clock resets that MixClock.
 */
#include "platform/audio/SoundMixer.h"

#include <vector>

#include "platform/app/Application.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/Sound.h"
#include "platform/display/Event.h"

namespace platform {

namespace {

struct MixerState {
  std::unique_ptr<AudioBackend> backend;
  std::vector<rt::Ref<SoundChannel>> channels;
  std::vector<rt::Ref<Sound>> loading;
  // Scratch lists of the poll, kept so a steady poll allocates nothing.
  std::vector<rt::Ref<SoundChannel>> ended;
  std::vector<rt::Ref<Sound>> loaded;
  rt::Ref<Event> complete;
  // The steady clock voices are measured on, and where the event time base
  // counts from on it.
  std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  double eventOrigin = 0;
  MixClock mix;
};

// Kept to the end of the process, like the asset registry: sounds may be
// released while the program exits.
MixerState& state() {
  static MixerState* s = new MixerState();
  return *s;
}

// Raises no soundComplete. Detaching matters for channels still referenced elsewhere: they then
// count as stopped and do not use a voice of a backend that is gone.
void stopAll(MixerState& s) {
  for (auto& c : s.channels) {
    if (s.backend && c->voice()) s.backend->close(c->voice());
    c->detach();
  }
  s.channels.clear();
}

void observeDevice(MixerState& s) { s.mix.observe(s.backend->deviceClockMs(), s.backend->nowMs()); }

}  // namespace

AudioBackend& SoundMixer::backend() {
  MixerState& s = state();
  if (!s.backend) {
    s.backend = std::make_unique<OpenAlBackend>();
    s.backend->setClock(s.clock);
    // The backend gets a pointer into the state, which stays valid because the state is allocated
    // once and not freed.
    s.backend->setMixClock(&s.mix);
    s.mix.reset();
  }
  return *s.backend;
}

void SoundMixer::setBackend(std::unique_ptr<AudioBackend> backend) {
  MixerState& s = state();
  // Must come before the swap, as the voices belong to the old backend. A null replacement is
  // allowed: the next call of backend() creates the OpenAL one.
  stopAll(s);
  s.backend = std::move(backend);
  if (s.backend) {
    s.backend->setClock(s.clock);
    s.backend->setMixClock(&s.mix);
  }
  s.mix.reset();
}

void SoundMixer::attach(Application& application) {
  MixerState& s = state();
  s.clock = application.sharedClock();
  s.eventOrigin = application.startMs();
  if (s.backend) s.backend->setClock(s.clock);
  // Readings taken on the previous clock cannot be compared with those of the new one.
  s.mix.reset();
  application.setFramePoll("audio", &SoundMixer::poll);
}

void SoundMixer::poll() {
  MixerState& s = state();
  if (!s.loading.empty()) {
    s.loaded.clear();
    for (size_t i = 0; i < s.loading.size();) {
      // A sound closed meanwhile is not buffering, so it leaves the list too, and its pollLoad
      // does nothing.
      if (s.loading[i]->get_isBuffering() && !s.loading[i]->loadReady()) {
        ++i;
        continue;
      }
      // Moved to a second list before any event, because a listener that calls load appends to
      // loading and could invalidate the iteration.
      s.loaded.push_back(s.loading[i]);
      s.loading.erase(s.loading.begin() + std::ptrdiff_t(i));
    }
    for (auto& sound : s.loaded) sound->pollLoad();
    s.loaded.clear();
  }
  if (!s.backend) return;
  s.backend->poll();
  observeDevice(s);
  if (s.channels.empty()) return;
  s.ended.clear();
  for (size_t i = 0; i < s.channels.size();) {
    SoundChannel& c = *s.channels[i];
    // voiceFinished returns false when it started another loop, so such a channel stays in the
    // list.
    if (c.voice() && s.backend->finished(c.voice()) && c.voiceFinished(*s.backend)) {
      s.ended.push_back(s.channels[i]);
      // The index stays put after an erase, since the next channel has moved into this place.
      s.channels.erase(s.channels.begin() + std::ptrdiff_t(i));
    } else {
      ++i;
    }
  }
  // Listeners run after the list is settled: they may play, stop or drop
  // channels freely.
  if (!s.complete) s.complete = rt::New<Event>(SoundChannel::SOUND_COMPLETE);
  for (auto& c : s.ended) c->dispatchEvent(s.complete);
  s.ended.clear();
}

void SoundMixer::reset() {
  MixerState& s = state();
  stopAll(s);
  // Closing waits for a decoder that is still running, so no load outlives the reset.
  for (auto& sound : s.loading) sound->close();
  s.loading.clear();
  s.backend.reset();
  s.mix.reset();
  // An attached application goes with its run.
  s.clock = std::make_shared<SystemClock>();
  s.eventOrigin = 0;
}

size_t SoundMixer::playingChannels() { return state().channels.size(); }

// With the clock at 5250 and the application started at 5000, the result is 250.
double SoundMixer::eventClockMs() {
  MixerState& s = state();
  return s.clock->nowMs() - s.eventOrigin;
}

void SoundMixer::add(const rt::Ref<SoundChannel>& channel) { state().channels.push_back(channel); }

// A channel that is not in the list is ignored.
void SoundMixer::remove(SoundChannel* channel) {
  auto& list = state().channels;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == channel) {
      list.erase(list.begin() + std::ptrdiff_t(i));
      return;
    }
}

void SoundMixer::addLoading(const rt::Ref<Sound>& sound) { state().loading.push_back(sound); }

// The inverse of heardMs, so the first sound out is already the one asked for. For position 1000,
// latency 40 and 15 ms since the last mix, the source opens at 1025.
double SoundMixer::sourceOffsetFor(double positionMs) {
  // A start at 0 is not moved ahead, which would cut off the beginning of the sound.
  if (!(positionMs > 0)) return 0;
  MixerState& s = state();
  AudioBackend& b = backend();
  observeDevice(s);
  const double now = b.nowMs();
  return positionMs + b.latencyMs() - s.mix.sinceMix(b.deviceClockMs(), now);
}

double SoundMixer::heardMs(AudioBackend::Voice voice, double& now) {
  MixerState& s = state();
  AudioBackend& b = backend();
  const AudioBackend::Offset o = b.offset(voice);
  now = b.nowMs();  // after the reading: its mix was before this moment
  s.mix.observe(o.deviceMs, now);
  // What the source has reached is heard only after the latency, and time has passed since that
  // mix: 1025 - 40 + 15 = 1000.
  return o.sourceMs - b.latencyMs() + s.mix.sinceMix(o.deviceMs, now);
}

const MixClock& SoundMixer::mixClock() { return state().mix; }

}  // namespace platform
