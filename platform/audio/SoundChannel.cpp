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
  position_ = std::min(startMs, pcm_->lengthMs());
  loopsLeft_ = std::max(0, loops);
  volume_ = volume;
  pan_ = pan;
}

double SoundChannel::get_position() {
  if (voice_) position_ = std::max(position_, SoundMixer::backend().heardPositionMs(voice_));
  return position_;
}

double SoundChannel::get_leftPeak() {
  if (!voice_) return 0;
  double l = 0, r = 0;
  pcm_->peaks(pcm_->frameAt(get_position()), kPeakWindow, l, r);
  return volume_ * l;
}

double SoundChannel::get_rightPeak() {
  if (!voice_) return 0;
  double l = 0, r = 0;
  pcm_->peaks(pcm_->frameAt(get_position()), kPeakWindow, l, r);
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
  get_position();
  SoundMixer::backend().close(voice_);
  voice_ = 0;
  SoundMixer::remove(this);
}

bool SoundChannel::voiceFinished(AudioBackend& backend) {
  if (loopsLeft_ > 0) {
    --loopsLeft_;
    backend.close(voice_);
    voice_ = backend.open(pcm_, startMs_, volume_, pan_);
    if (voice_) {
      position_ = startMs_;
      return false;
    }
  } else {
    position_ = std::max(position_, backend.heardPositionMs(voice_));
    backend.close(voice_);
  }
  voice_ = 0;
  return true;
}

void SoundChannel::detach() { voice_ = 0; }

GX_DEFINE_CLASS(SoundChannel, "stagekit.media.SoundChannel") {
  c.property("position", &SoundChannel::get_position)
      .property("leftPeak", &SoundChannel::get_leftPeak)
      .property("rightPeak", &SoundChannel::get_rightPeak)
      .property("soundTransform", &SoundChannel::get_soundTransform, &SoundChannel::set_soundTransform)
      .method("stop", &SoundChannel::stop);
}

}  // namespace platform
