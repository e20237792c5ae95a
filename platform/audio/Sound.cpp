/*
 * Turns Ogg Vorbis bytes or local files into shared sound data and starts channels on it. A file
 * load decodes on another thread and leaves its result in a future; the mixer's poll asks
 * loadReady, then calls pollLoad, which installs the data and raises the events on the polling
 * thread. Bytes given directly go through setPcm at once. play needs that data, opens a backend
 * voice on it and hands the new channel to the mixer.
 */
#include "platform/audio/Sound.h"

#include "platform/audio/SoundMixer.h"
#include "platform/audio/VorbisDecoder.h"
#include "platform/display/Event.h"
#include "runtime/Diagnostics.h"
#include "runtime/FileRead.h"

#include <cctype>
#include <fstream>
#include <iterator>

namespace platform {

const char* const Sound::ID3 = "id3";

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The file a request names: a plain path or a file:// address (percent
// escapes decoded); nothing for any other address.
std::optional<std::string> localPath(const std::string& url) {
  auto scheme = url.find("://");
  if (scheme == std::string::npos) return url.empty() ? std::nullopt : std::optional<std::string>(url);
  std::string lower;
  for (size_t i = 0; i < scheme; ++i) lower += char(std::tolower(static_cast<unsigned char>(url[i])));
  if (lower != "file") return std::nullopt;
  std::string rest = url.substr(scheme + 3);
  // file://host/path: only the local host (empty or "localhost").
  if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
  else if (!rest.empty() && rest[0] != '/') return std::nullopt;
  std::string path;
  for (size_t i = 0; i < rest.size(); ++i) {
    // Both digits must exist and be hexadecimal, otherwise the percent sign is kept as an ordinary
    // character. %41 gives 4 * 16 + 1 = 65, the letter A.
    if (rest[i] == '%' && i + 2 < rest.size() && hexDigit(rest[i + 1]) >= 0 && hexDigit(rest[i + 2]) >= 0) {
      path += char(hexDigit(rest[i + 1]) * 16 + hexDigit(rest[i + 2]));
      i += 2;
    } else {
      path += rest[i];
    }
  }
  // An escaped %00 would end the name early wherever it is passed on as a C string.
  if (path.find('\0') != std::string::npos) return std::nullopt;
  return path;
}

// Runs on the loader thread, so it touches no Sound. Failures are traced here and come back as
// null.
PcmPtr decodeFile(const std::string& path) {
  rt::FileBytes read = rt::readBoundedFile(path, rt::fileKinds::SOUND);
  if (!read.ok()) {
    GX_TRACE("Sound: cannot read \"" + path + "\": it " + read.error);
    return nullptr;
  }
  std::string error;
  PcmPtr pcm = loadVorbis(read.bytes, path, &error);
  if (!pcm) GX_TRACE("Sound: \"" + path + "\" does not decode as Ogg Vorbis: " + error);
  return pcm;
}

}  // namespace

void Sound::construct(const rt::Ref<URLRequest>& stream, const rt::Ref<rt::Object>& context) {
  id3_ = rt::New<ID3Info>();
  if (stream) load(stream, context);
}

rt::Ref<Sound> Sound::fromBytes(std::span<const uint8_t> bytes, std::string_view name, std::string* error) {
  PcmPtr pcm = loadVorbis(bytes, name, error);
  if (!pcm) return nullptr;
  auto sound = rt::New<Sound>();
  sound->setPcm(std::move(pcm));
  return sound;
}

// Makes new tags each time, so those of earlier data do not linger; whoever holds the old ID3Info
// keeps the old values.
void Sound::setPcm(PcmPtr pcm) {
  pcm_ = std::move(pcm);
  id3_ = rt::New<ID3Info>();
  if (pcm_) {
    id3_->songName = pcm_->title;
    id3_->artist = pcm_->artist;
  }
}

void Sound::load(const rt::Ref<URLRequest>& stream, const rt::Ref<rt::Object>&) {
  // A second request during a pending load is ignored, not queued.
  if (!stream || loading_) return;
  std::optional<std::string> path = localPath(stream->url);
  if (!path) {
    GX_TRACE("Sound: only local files load, not \"" + stream->url + "\"");
    return;
  }
  loading_ = true;
  pending_ = std::async(std::launch::async, decodeFile, *path);
  // The mixer's reference keeps the sound alive until its poll has collected the result, even if
  // the caller drops it.
  SoundMixer::addLoading(rt::Ref<Sound>(this));
}

bool Sound::loadReady() const {
  // loading_ is tested first because a future without a task, as before a load or after close,
  // must not be waited on.
  return !loading_ || pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool Sound::pollLoad() {
  if (!loading_) return true;
  if (pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  // Cleared before the events, so a listener can call load again from its handler.
  loading_ = false;
  PcmPtr pcm = pending_.get();
  if (!pcm) return true;  // reported by the loader; nothing is raised
  setPcm(std::move(pcm));
  // Holds the sound through both events, as a listener may release the last other reference.
  rt::Ref<Sound> self(this);
  if (id3_->songName || id3_->artist) dispatchEvent(rt::New<Event>(ID3));
  dispatchEvent(rt::New<Event>(Event::COMPLETE));
  return true;
}

// Does not touch the mixer's list: the next poll finds the sound no longer buffering and drops it
// without an event.
void Sound::close() {
  if (!loading_) return;
  loading_ = false;
  pending_ = {};  // waits for the decoder and drops its result
}

void Sound::loadCompressedDataFromByteArray(const rt::Ref<ByteArray>& bytes, int32_t length) {
  if (!bytes) return;
  // A negative length reads nothing, and one beyond the array reads the whole array.
  size_t n = length < 0 ? 0 : std::min(bytes->bytes.size(), size_t(length));
  std::string error;
  PcmPtr pcm = loadVorbis(std::span<const uint8_t>(bytes->bytes.data(), n), "", &error);
  if (!pcm) {
    GX_TRACE("Sound: the bytes do not decode as Ogg Vorbis: " + error);
    return;
  }
  setPcm(std::move(pcm));
}

// Checks what can refuse the sound before a voice is opened, so no early return leaves one behind.
rt::Ref<SoundChannel> Sound::play(double startTime, int32_t loops, const rt::Ref<SoundTransform>& transform) {
  if (!pcm_ || pcm_->frames() == 0) return nullptr;
  AudioBackend& backend = SoundMixer::backend();
  if (int32_t(SoundMixer::playingChannels()) >= backend.channelLimit()) return nullptr;
  double volume = transform ? transform->volume : 1;
  double pan = transform ? transform->pan : 0;
  // Negative and NaN start times become 0.
  double start = startTime > 0 ? startTime : 0;
  // A track kept by its file must still be the stream it was: else one
  // line and no channel. Only its voice reads the bytes.
  std::string why;
  if (pcm_->file && !trackPlays(pcm_, &why)) {
    GX_TRACE("Sound: the track \"" + pcm_->file->path + "\" is not played: " + why);
    return nullptr;
  }
  // The voice opens at an offset adjusted for latency, while the channel below is given the plain
  // start, which is the position it reports.
  AudioBackend::Voice voice = backend.open(pcm_, SoundMixer::sourceOffsetFor(start), volume, pan);
  if (!voice) return nullptr;
  auto channel = rt::New<SoundChannel>();
  channel->start(pcm_, voice, start, loops, volume, pan);
  // From here on the mixer's list keeps the channel alive and counts it against the limit, until
  // it ends or is stopped.
  SoundMixer::add(channel);
  return channel;
}

GX_DEFINE_CLASS(ID3Info, "stagekit.media.ID3Info") {
  c.field("songName", &ID3Info::songName).field("artist", &ID3Info::artist);
}

GX_DEFINE_CLASS(Sound, "stagekit.media.Sound") {
  // The defaults match the C++ declarations: play without arguments starts at 0, with no loops and
  // no transform.
  c.property("length", &Sound::get_length)
      .property("id3", &Sound::get_id3)
      .property("isBuffering", &Sound::get_isBuffering)
      .method("load", &Sound::load, {rt::Value(), rt::Value()})
      .method("loadCompressedDataFromByteArray", &Sound::loadCompressedDataFromByteArray)
      .method("play", &Sound::play, {0.0, 0, rt::Value()})
      .method("close", &Sound::close)
      .constructor<rt::Ref<URLRequest>, rt::Ref<rt::Object>>();
}

}  // namespace platform
