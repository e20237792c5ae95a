/*
 * Simulates an output device on a clock that moves only through advance(). Advancing moves each
 * voice that has not ended by the same distance; in stepped mode that is a whole number of mix
 * periods, counted by mixesBy, so offsets and device clock stay in step. Closing a voice drops its
 * state but leaves its entry in the play log.
 */
#include "platform/audio/FakeAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace platform {

void FakeAudioBackend::setSteps(const Steps& steps) {
  steps_ = steps;
  stepped_ = true;
}

// The mix at firstMixMs itself counts: with a first mix at 0 and a period of 20, t = 19 gives 1
// and t = 20 gives 2.
int64_t FakeAudioBackend::mixesBy(double t) const {
  if (t < steps_.firstMixMs) return 0;
  return int64_t(std::floor((t - steps_.firstMixMs) / steps_.periodMs)) + 1;
}

// Before the first mix this is the moment one period earlier, as if a mix had happened there.
double FakeAudioBackend::lastMixAt(double t) const {
  const int64_t n = mixesBy(t);
  return n == 0 ? steps_.firstMixMs - steps_.periodMs : steps_.firstMixMs + double(n - 1) * steps_.periodMs;
}

void FakeAudioBackend::advance(double ms) {
  const double from = time_;
  time_ += ms;
  // Counts the mixes after from, up to and including time_, so many small advances move a voice as
  // far as one large one.
  const double moved = stepped_ ? double(mixesBy(time_) - mixesBy(from)) * steps_.periodMs : ms;
  for (auto& [id, v] : voices_) {
    if (v.ended) continue;
    v.playedMs += moved;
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

// Stepped example: a voice opened at offset 0 exactly on a mix, with a latency of 47, is heard at
// 53 after 100 ms. Before 47 ms have passed the result is negative.
double FakeAudioBackend::trueHeardMs(Voice voice) const {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  const VoiceState& v = it->second;
  const double length = v.pcm->lengthMs();
  if (!stepped_) return std::min(v.startMs + v.playedMs, length);
  if (v.ended) return length;
  // A mix hears (offset - latency) at its moment and moves on with time.
  return std::min(v.startMs - steps_.latencyMs + (time_ - v.lastMixBefore), length);
}

AudioBackend::Voice FakeAudioBackend::open(const PcmPtr& pcm, double offsetMs, double volume, double pan) {
  // Voices that have ended still take up a place until they are closed.
  if (!pcm || int32_t(voices_.size()) >= limit_) return 0;
  Voice id = next_++;
  VoiceState v{pcm, std::clamp(offsetMs, 0.0, pcm->lengthMs()), 0, volume, pan, false, time_, lastMixAt(time_)};
  voices_[id] = v;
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

AudioBackend::Offset FakeAudioBackend::offset(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return {0, deviceClockMs()};
  const VoiceState& v = it->second;
  return {std::min(v.startMs + v.playedMs, v.pcm->lengthMs()), deviceClockMs()};
}

bool FakeAudioBackend::finished(Voice voice) {
  auto it = voices_.find(voice);
  return it == voices_.end() || it->second.ended;
}

void FakeAudioBackend::close(Voice voice) {
  if (Play* p = play(voice)) p->closed = true;
  voices_.erase(voice);
}

double FakeAudioBackend::deviceClockMs() {
  if (!stepped_) return time_;
  return steps_.deviceOriginMs + double(mixesBy(time_)) * steps_.periodMs;
}

// Voice ids grow with every open and are never reused: the log is sorted by them.
FakeAudioBackend::Play* FakeAudioBackend::play(Voice voice) {
  auto it = std::lower_bound(plays_.begin(), plays_.end(), voice, [](const Play& p, Voice v) { return p.voice < v; });
  return it != plays_.end() && it->voice == voice ? &*it : nullptr;
}

}  // namespace platform
