/*
 * Plays voices through OpenAL sources while a context is open, and by clock arithmetic alone when
 * there is none. Whole sounds share one buffer per sample data, while streamed ones get a queue
 * that poll keeps filled. Each offset is paired with a device time, so that a caller can
 * extrapolate between mixes. When poll finds the device gone, loseDevice carries the positions
 * over to the silent clock, and the voices keep their ids.
 */
#include "platform/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "runtime/Diagnostics.h"

namespace platform {

namespace {
using GetSourcedv = void(AL_APIENTRY*)(ALuint, ALenum, ALdouble*);
using GetInteger64v = void(ALC_APIENTRY*)(ALCdevice*, ALCenum, ALsizei, ALCint64SOFT*);
constexpr double kPi = 3.14159265358979323846;
}  // namespace

OpenAlBackend::OpenAlBackend() { openDevice(nullptr); }

OpenAlBackend::OpenAlBackend(const std::string& deviceName) { openDevice(deviceName.c_str()); }

// On failure context_ stays null, which is how the other methods know to keep voices silent.
void OpenAlBackend::openDevice(const char* name) {
  ALCdevice* device = alcOpenDevice(name);
  if (!device) {
    GX_TRACE("Audio: no output device; sounds play silently");
    return;
  }
  // The game plays no effects, so its voices need no effect sends: each of
  // the context's voices is smaller for it (about 0.8 MB in all).
  const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    GX_TRACE("Audio: the output device refused a context; sounds play silently");
    return;
  }
  device_ = device;
  context_ = context;
  // Needs the context made current above. A function pointer left null makes the later readings
  // fall back to separate calls or to the steady clock.
  if (alIsExtensionPresent("AL_SOFT_source_latency"))
    getSourcedv_ = reinterpret_cast<void*>(alGetProcAddress("alGetSourcedvSOFT"));
  if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock"))
    getInteger64v_ = reinterpret_cast<void*>(alcGetProcAddress(device, "alcGetInteger64vSOFT"));
  stereoAngles_ = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
  disconnectExt_ = alcIsExtensionPresent(device, "ALC_EXT_disconnect");
}

OpenAlBackend::~OpenAlBackend() {
  // Sources go before the buffers, since OpenAL refuses to delete a buffer that is still attached
  // to a source.
  for (auto& [id, v] : voices_) releaseSource(v);
  voices_.clear();
  closeDevice();
}

void OpenAlBackend::closeDevice() {
  if (!context_) return;
  for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
  context_ = device_ = nullptr;
}

void OpenAlBackend::releaseUnused() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    // A live sound keeps its buffer for the next play even with no users; a playing voice keeps it
    // through its count.
    if (it->second.users == 0 && it->second.pcm.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

unsigned OpenAlBackend::bufferFor(const PcmPtr& pcm) {
  // Must come before the lookup: the map is keyed by address, so new data allocated where freed
  // data lay would otherwise be given the old sound's buffer.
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
  // Pan 0 gives (0, 0, -1) and pan 1 gives (1, 0, 0): the distance stays 1, so panning does not
  // change the loudness by distance.
  if (pcm.channels == 1) {
    // A mono source is placed on a half circle in front of the listener.
    alSource3f(source, AL_POSITION, ALfloat(p), 0, ALfloat(-std::sqrt(1 - p * p)));
  } else if (stereoAngles_) {
    // Both speakers of a stereo source turn together, by 60 degrees at most.
    double shift = p * kPi / 3;
    // Angles are in radians, counter-clockwise positive. Centred, the speakers sit at 30 and -30
    // degrees; pan 1 shifts them by 60 to -30 and -90, both on the right.
    ALfloat angles[2] = {ALfloat(kPi / 6 - shift), ALfloat(-kPi / 6 - shift)};
    alSourcefv(source, AL_STEREO_ANGLES, angles);
  }
}

bool OpenAlBackend::startSource(VoiceEntry& v, double offsetMs, double volume, double pan) {
  const PcmData& pcm = *v.pcm;
  // The frame nearest the offset: a seek lands within half a sample.
  const int64_t frame = std::clamp<int64_t>(std::llround(offsetMs * pcm.rate / 1000.0), 0, pcm.frames());
  ALuint buffer = 0;
  if (!pcm.streamed()) {
    buffer = bufferFor(v.pcm);
    if (!buffer) return false;
  }
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return false;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  applyGain(source, pcm, volume, pan);
  if (pcm.streamed()) {
    v.stream = std::make_unique<OpenAlStream>();
    if (!v.stream->start(v.pcm, frame, source)) {
      v.stream.reset();
      alDeleteSources(1, &source);
      return false;
    }
  } else {
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_SAMPLE_OFFSET, ALint(std::min<int64_t>(frame, INT32_MAX)));
    alSourcePlay(source);
    // Counted last, so no failed return above has to undo it; releaseSource takes it back.
    ++buffers_[v.pcm.get()].users;
  }
  v.source = source;
  return true;
}

AudioBackend::Voice OpenAlBackend::open(const PcmPtr& pcm, double offsetMs, double volume, double pan) {
  if (!pcm || pcm->frames() == 0 || int32_t(voices_.size()) >= channelLimit()) return 0;
  VoiceEntry v;
  v.pcm = pcm;
  if (context_) {
    owner_.check("OpenAlBackend: buffer creation");
    if (!startSource(v, offsetMs, volume, pan)) return 0;
  } else {
    // A silent voice stores only where it began and when; sourceOffset derives the rest from the
    // clock.
    v.silentSourceMs = std::clamp(offsetMs, 0.0, pcm->lengthMs());
    v.silentDeviceMs = deviceClockMs();
  }
  Voice id = next_++;
  voices_.emplace(id, std::move(v));
  return id;
}

void OpenAlBackend::setGain(Voice voice, double volume, double pan) {
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.source) applyGain(it->second.source, *it->second.pcm, volume, pan);
}

bool OpenAlBackend::sourceStopped(const VoiceEntry& v) const {
  ALint state = 0;
  alGetSourcei(v.source, AL_SOURCE_STATE, &state);
  return state == AL_STOPPED;
}

AudioBackend::Offset OpenAlBackend::sourceOffset(const VoiceEntry& v) {
  const PcmData& pcm = *v.pcm;
  const double msPerFrame = 1000.0 / pcm.rate;
  if (!v.source) {
    const double device = deviceClockMs();
    return {std::min(v.silentSourceMs + (device - v.silentDeviceMs), pcm.lengthMs()), device};
  }
  // A stopped source reads back offset 0, so its end is worked out instead. A stream that ran dry
  // stands at the end of what was queued, which may be short of the track's end.
  if (sourceStopped(v)) {
    const double end = v.stream ? double(v.stream->queuedEnd()) * msPerFrame : pcm.lengthMs();
    return {std::min(end, pcm.lengthMs()), deviceClockMs()};
  }
  double queueSec = 0, deviceMs = 0;
  if (getSourcedv_) {
    ALdouble values[2] = {0, 0};
    // One call returns both the offset and the clock, so no mix can fall between the two readings.
    reinterpret_cast<GetSourcedv>(getSourcedv_)(v.source, AL_SEC_OFFSET_CLOCK_SOFT, values);
    queueSec = values[0];
    deviceMs = values[1] * 1000.0;
  } else {
    ALint sample = 0;
    alGetSourcei(v.source, AL_SAMPLE_OFFSET, &sample);
    queueSec = double(sample) / pcm.rate;
    deviceMs = deviceClockMs();
  }
  // The offset read from a streamed source is relative to its buffer queue, so the stream converts
  // it to a frame of the track.
  const double frames = v.stream ? v.stream->framesAt(queueSec * pcm.rate) : queueSec * pcm.rate;
  return {std::min(frames * msPerFrame, pcm.lengthMs()), deviceMs};
}

AudioBackend::Offset OpenAlBackend::offset(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return {0, deviceClockMs()};
  return sourceOffset(it->second);
}

bool OpenAlBackend::finished(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return true;
  const VoiceEntry& v = it->second;
  // A silent voice has no source state to ask; it is over once its computed offset, which is held
  // to the length, reaches it.
  if (!v.source) return sourceOffset(v).sourceMs >= v.pcm->lengthMs();
  if (!sourceStopped(v)) return false;
  // A stream that ran dry is started again by the next refill.
  return !v.stream || v.stream->drained();
}

void OpenAlBackend::releaseSource(VoiceEntry& v) {
  if (!v.source) return;
  if (v.stream) {
    v.stream.reset();  // takes its buffers off the source
  } else {
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    auto b = buffers_.find(v.pcm.get());
    if (b != buffers_.end()) --b->second.users;
  }
  alDeleteSources(1, &v.source);
  v.source = 0;
}

void OpenAlBackend::close(Voice voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  releaseSource(it->second);
  voices_.erase(it);
  // Comes after the erase, because the voice may have held the last reference to the data, and a
  // buffer is freed only once its data has expired.
  if (context_) releaseUnused();
}

double OpenAlBackend::deviceClockMs() {
  if (context_ && getInteger64v_) {
    ALCint64SOFT ns = 0;
    reinterpret_cast<GetInteger64v>(getInteger64v_)(static_cast<ALCdevice*>(device_), ALC_DEVICE_CLOCK_SOFT, 1, &ns);
    return double(ns) / 1e6;
  }
  if (context_) return nowMs();  // a driver without a device clock: the offsets are all there is
  // Silent: the clock runs on from where the device left it.
  if (!silentStartedAt_) silentStartedAt_ = nowMs();
  // Starts at 0 on the first reading if no device was ever open. After a loss at device time 8000,
  // it reads 8250 a quarter of a second later.
  return silentFromDeviceMs_ + (nowMs() - *silentStartedAt_);
}

double OpenAlBackend::latencyMs() {
  if (!context_) return frozenLatencyMs_;
  if (!getInteger64v_) return 0;
  ALCint64SOFT ns = 0;
  reinterpret_cast<GetInteger64v>(getInteger64v_)(static_cast<ALCdevice*>(device_), ALC_DEVICE_LATENCY_SOFT, 1, &ns);
  return double(ns) / 1e6;
}

void OpenAlBackend::poll() {
  if (!context_) return;
  if (disconnectExt_) {
    ALCint connected = 1;
    alcGetIntegerv(static_cast<ALCdevice*>(device_), ALC_CONNECTED, 1, &connected);
    if (!connected) {
      loseDevice();
      return;
    }
  }
  for (auto& [id, v] : voices_)
    if (v.stream) v.stream->refill();
}

void OpenAlBackend::loseDevice() {
  if (!context_) return;
  GX_TRACE("Audio: the output device was lost; sounds go on silently");
  // The device time now: what it mixed last plays on until it is heard.
  double device = deviceClockMs();
  if (mixClock_) device += mixClock_->sinceMix(device, nowMs());
  // Clock, latency and offsets must all be read before closeDevice clears the context; after that
  // deviceClockMs and latencyMs answer from the silent fields, which are set at the end.
  const double latency = latencyMs();
  for (auto& [id, v] : voices_) {
    const Offset o = sourceOffset(v);
    releaseSource(v);
    // An offset of 1000 read at device time 5000, with the device now at 5015, becomes 1015, so
    // all voices go on from one common moment.
    v.silentSourceMs = o.sourceMs + (device - o.deviceMs);
    v.silentDeviceMs = device;
  }
  closeDevice();
  silentFromDeviceMs_ = device;
  silentStartedAt_ = nowMs();
  frozenLatencyMs_ = latency;
}

bool OpenAlBackend::peaks(Voice voice, int64_t end, int64_t window, double& left, double& right) {
  // Only a streamed voice can answer; once the device is lost its stream is gone and the peaks
  // read 0.
  left = right = 0;
  auto it = voices_.find(voice);
  if (it == voices_.end() || !it->second.stream) return false;
  return it->second.stream->peaks(end, window, left, right);
}

}  // namespace platform
