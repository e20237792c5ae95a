#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "runtime/Diagnostics.h"

namespace platform {

namespace {
using GetSourcedv = void(AL_APIENTRY*)(ALuint, ALenum, ALdouble*);
constexpr double kPi = 3.14159265358979323846;
}  // namespace

OpenAlBackend::OpenAlBackend() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    GX_TRACE("Audio: no output device; sounds will not play");
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    GX_TRACE("Audio: the output device refused a context; sounds will not play");
    return;
  }
  device_ = device;
  context_ = context;
  if (alIsExtensionPresent("AL_SOFT_source_latency"))
    getSourcedv_ = reinterpret_cast<void*>(alGetProcAddress("alGetSourcedvSOFT"));
  stereoAngles_ = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
}

OpenAlBackend::~OpenAlBackend() {
  if (!context_) return;
  for (auto& [id, v] : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  voices_.clear();
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

void OpenAlBackend::releaseUnused() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.users == 0 && it->second.pcm.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned OpenAlBackend::bufferFor(const PcmPtr& pcm) {
  owner_.check("OpenAlBackend: buffer creation");
  releaseUnused();
  auto it = buffers_.find(pcm.get());
  if (it != buffers_.end()) return it->second.buffer;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  ALenum format = pcm->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  alBufferData(buffer, format, pcm->samples.data(), ALsizei(pcm->samples.size() * sizeof(int16_t)), pcm->rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  buffers_[pcm.get()] = BufferEntry{pcm, buffer, 0};
  return buffer;
}

void OpenAlBackend::applyGain(unsigned source, const PcmData& pcm, double volume, double pan) {
  alSourcef(source, AL_GAIN, ALfloat(std::max(0.0, volume)));
  double p = std::clamp(pan, -1.0, 1.0);
  if (pcm.channels == 1) {
    // A mono source is placed on a half circle in front of the listener.
    alSource3f(source, AL_POSITION, ALfloat(p), 0, ALfloat(-std::sqrt(1 - p * p)));
  } else if (stereoAngles_) {
    // Both speakers of a stereo source turn together, by 60 degrees at most.
    double shift = p * kPi / 3;
    ALfloat angles[2] = {ALfloat(kPi / 6 - shift), ALfloat(-kPi / 6 - shift)};
    alSourcefv(source, AL_STEREO_ANGLES, angles);
  }
}

AudioBackend::Voice OpenAlBackend::open(const PcmPtr& pcm, double startMs, double volume, double pan) {
  if (!context_ || !pcm || pcm->frames() == 0 || int32_t(voices_.size()) >= channelLimit()) return 0;
  ALuint buffer = bufferFor(pcm);
  if (!buffer) return 0;
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return 0;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(source, AL_BUFFER, ALint(buffer));
  applyGain(source, *pcm, volume, pan);
  double start = std::clamp(startMs / 1000.0, 0.0, double(pcm->frames()) / pcm->rate);
  alSourcef(source, AL_SEC_OFFSET, ALfloat(start));
  alSourcePlay(source);
  ++buffers_[pcm.get()].users;
  Voice id = next_++;
  voices_[id] = VoiceEntry{pcm, source, double(pcm->rate)};
  return id;
}

void OpenAlBackend::setGain(Voice voice, double volume, double pan) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) applyGain(it->second.source, *it->second.pcm, volume, pan);
}

double OpenAlBackend::heardPositionMs(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return 0;
  ALuint source = it->second.source;
  ALint state = 0;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) return it->second.pcm->lengthMs();
  if (getSourcedv_) {
    ALdouble v[2] = {0, 0};
    reinterpret_cast<GetSourcedv>(getSourcedv_)(source, AL_SEC_OFFSET_LATENCY_SOFT, v);
    return std::max(0.0, (v[0] - v[1]) * 1000.0);
  }
  ALint sample = 0;
  alGetSourcei(source, AL_SAMPLE_OFFSET, &sample);
  return double(sample) * 1000.0 / it->second.rate;
}

bool OpenAlBackend::finished(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return true;
  ALint state = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

void OpenAlBackend::close(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  alDeleteSources(1, &it->second.source);
  auto b = buffers_.find(it->second.pcm.get());
  if (b != buffers_.end()) --b->second.users;
  voices_.erase(it);
  releaseUnused();
}

}  // namespace platform
