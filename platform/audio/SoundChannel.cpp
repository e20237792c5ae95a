/*
 * Follows one backend voice from start to its end and reports the position and peaks being heard.
 * A nonzero voice_ means playing: readings then go through the mixer and the smoothing clock, and
 * the result is stored in position_, which answers once the voice is gone. stop ends the channel
 * from outside, while the mixer calls voiceFinished when the data runs out, which either opens the
 * voice again for a loop or ends it.
 */
#include "platform/audio/SoundChannel.h"

#include <algorithm>

#include "platform/audio/SoundMixer.h"

namespace platform {

const char* const SoundChannel::SOUND_COMPLETE = "soundComplete";

void SoundChannel::start(PcmPtr pcm, AudioBackend::Voice voice, double startMs, int32_t loops, double volume,
                         double pan) {
  pcm_ = std::move(pcm);
  voice_ = voice;
  startMs_ = startMs;
  position_ = playedFrom_ = std::min(startMs, pcm_->lengthMs());
  clock_.start(position_, SoundMixer::backend().nowMs());
  // Counts repeats after the first play: 2 is heard three times, and a negative value counts as 0.
  loopsLeft_ = std::max(0, loops);
  volume_ = volume;
  pan_ = pan;
}

double SoundChannel::get_position() {
  if (!voice_) return position_;
  // One moment for the reading and the smoothing.
  double now = 0;
  const double heard = SoundMixer::heardMs(voice_, now);
  position_ = std::min(clock_.update(heard, now), pcm_->lengthMs());
  return position_;
}

// An event 12 ms old at position 5000 gives 4988. If this play began at 0 and has reached only 5,
// the result is 0, not -7.
double SoundChannel::positionAt(double instantMs) {
  const double now = get_position();
  if (!voice_) return now;
  const double age = SoundMixer::eventClockMs() - instantMs;
  // An instant in the future, or NaN, gets the current position.
  if (!(age > 0)) return now;
  return std::max(playedFrom_, now - age);
}

void SoundChannel::peaks(double& left, double& right) {
  left = right = 0;
  // Measured up to the frame being heard, not the one the source has reached, so meters match the
  // ear.
  const int64_t end = pcm_->frameAt(get_position());
  if (pcm_->streamed()) SoundMixer::backend().peaks(voice_, end, kPeakWindow, left, right);
  else pcm_->peaks(end, kPeakWindow, left, right);
}

double SoundChannel::get_leftPeak() {
  if (!voice_) return 0;
  double l = 0, r = 0;
  peaks(l, r);
  return volume_ * l;
}

double SoundChannel::get_rightPeak() {
  if (!voice_) return 0;
  double l = 0, r = 0;
  peaks(l, r);
  return volume_ * r;
}

rt::Ref<SoundTransform> SoundChannel::get_soundTransform() const { return rt::New<SoundTransform>(volume_, pan_); }

rt::Ref<SoundTransform> SoundChannel::set_soundTransform(const rt::Ref<SoundTransform>& transform) {
  if (!transform) return transform;
  volume_ = transform->volume;
  pan_ = transform->pan;
  if (voice_) SoundMixer::backend().setGain(voice_, volume_, pan_);
  return transform;
}

void SoundChannel::stop() {
  if (!voice_) return;
  // Stores the last heard position while the voice can still be read.
  get_position();
  SoundMixer::backend().close(voice_);
  voice_ = 0;
  // Comes last, since the mixer's list may hold the last reference to this channel.
  SoundMixer::remove(this);
}

bool SoundChannel::voiceFinished(AudioBackend& backend) {
  if (loopsLeft_ > 0) {
    --loopsLeft_;
    backend.close(voice_);
    // A loop begins again at the original start time, not at 0. If no voice opens, the channel
    // ends despite the loops left.
    voice_ = backend.open(pcm_, SoundMixer::sourceOffsetFor(startMs_), volume_, pan_);
    if (voice_) {
      position_ = playedFrom_ = std::min(startMs_, pcm_->lengthMs());
      clock_.start(position_, backend.nowMs());
      return false;
    }
  } else {
    // The data has run out: the position is where the source stopped.
    position_ = std::max(position_, std::min(backend.offset(voice_).sourceMs, pcm_->lengthMs()));
    backend.close(voice_);
  }
  voice_ = 0;
  return true;
}

// Only forgets the voice; the mixer closes it beforehand.
void SoundChannel::detach() { voice_ = 0; }

GX_DEFINE_CLASS(SoundChannel, "stagekit.media.SoundChannel") {
  c.property("position", &SoundChannel::get_position)
      .property("leftPeak", &SoundChannel::get_leftPeak)
      .property("rightPeak", &SoundChannel::get_rightPeak)
      .property("soundTransform", &SoundChannel::get_soundTransform, &SoundChannel::set_soundTransform)
      .method("stop", &SoundChannel::stop);
}

}  // namespace platform
