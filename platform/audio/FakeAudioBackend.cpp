#include "platform/audio/FakeAudioBackend.h"

#include <algorithm>

namespace platform {

void FakeAudioBackend::advance(double ms) {
  for (auto& [id, v] : voices_) {
    if (v.ended) continue;
    v.playedMs += ms;
    if (v.startMs + v.playedMs >= v.pcm->lengthMs()) v.ended = true;
  }
}

void FakeAudioBackend::endPlayback(Voice voice) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.ended = true;
}

void FakeAudioBackend::endAll() {
  for (auto& [id, v] : voices_) v.ended = true;
}

const FakeAudioBackend::VoiceState* FakeAudioBackend::voice(Voice voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? nullptr : &it->second;
}

AudioBackend::Voice FakeAudioBackend::open(const PcmPtr& pcm, double startMs, double volume, double pan) {
  if (!pcm || int32_t(voices_.size()) >= limit_) return 0;
  Voice id = next_++;
  voices_[id] = VoiceState{pcm, std::max(0.0, startMs), 0, volume, pan, false};
  plays_.push_back(Play{id, pcm, volume, false});
  ++opened_;
  return id;
}

void FakeAudioBackend::setGain(Voice voice, double volume, double pan) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  it->second.pan = pan;
  if (Play* p = play(voice)) p->volume = volume;
}

double FakeAudioBackend::heardPositionMs(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  const VoiceState& v = it->second;
  return std::min(v.startMs + v.playedMs, v.pcm->lengthMs());
}

bool FakeAudioBackend::finished(Voice voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() || it->second.ended;
}

void FakeAudioBackend::close(Voice voice) {
  if (Play* p = play(voice)) p->closed = true;
  voices_.erase(voice);
}

// Voice ids grow with every open and are never reused: the log is sorted by them.
FakeAudioBackend::Play* FakeAudioBackend::play(Voice voice) {
  auto it = std::lower_bound(plays_.begin(), plays_.end(), voice, [](const Play& p, Voice v) { return p.voice < v; });
  return it != plays_.end() && it->voice == voice ? &*it : nullptr;
}

}  // namespace platform
