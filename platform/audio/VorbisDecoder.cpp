#include "platform/audio/VorbisDecoder.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "runtime/Diagnostics.h"

namespace platform {

namespace {

namespace fs = std::filesystem;

// A header may claim any length; the buffer grows past this as it fills.
constexpr int64_t kMaxReservedFrames = int64_t(1) << 22;
// Frames decoded per read while the buffer grows.
constexpr int64_t kReadFrames = 4096;

PcmPtr refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return nullptr;
}

std::shared_ptr<PcmData> dataOf(const VorbisStream& stream) {
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = stream.channels();
  pcm->rate = stream.rate();
  pcm->title = stream.tag("TITLE");
  pcm->artist = stream.tag("ARTIST");
  return pcm;
}

// One line when the stream does not hold what its header gives: it ends
// short, or runs on past it (a damaged last page).
void reportHeldFrames(std::string_view name, int64_t promised, int64_t held) {
  if (promised == held) return;
  const std::string who = name.empty() ? std::string("Sound") : "Sound \"" + std::string(name) + "\"";
  const std::string gap = promised > held ? "ends " + std::to_string(promised - held) + " frames short of"
                                          : "runs " + std::to_string(held - promised) + " frames past";
  GX_TRACE(who + ": the stream " + gap + " the " + std::to_string(promised) + " its header gives; " +
           std::to_string(held) + " frames play");
}

}  // namespace

PcmPtr decodeVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string* error) {
  VorbisStream stream;
  if (!stream.open(bytes, error)) return nullptr;
  std::shared_ptr<PcmData> pcm = dataOf(stream);
  const size_t channels = size_t(pcm->channels);
  const int64_t promised = stream.headerFrames();
  if (promised > 0) pcm->samples.reserve(size_t(std::min(promised, kMaxReservedFrames)) * channels);
  for (;;) {
    size_t old = pcm->samples.size();
    pcm->samples.resize(old + size_t(kReadFrames) * channels);
    int64_t n = stream.read(pcm->samples.data() + old, kReadFrames);
    pcm->samples.resize(old + size_t(n) * channels);
    if (n == 0) break;
  }
  if (!stream.error().empty()) return refuse(error, "the stream is damaged (" + stream.error() + ")");
  if (pcm->frames() == 0) return refuse(error, "the stream decodes to no samples");
  reportHeldFrames(name, promised, pcm->frames());
  // A chained file reports only its first link's length up front: give back
  // what the growth left over.
  if (pcm->samples.capacity() > pcm->samples.size() + pcm->samples.size() / 8) pcm->samples.shrink_to_fit();
  return pcm;
}

namespace {

// The header's layout, tags and the length the stream holds, over bytes
// already in their final place; `encoded` is left to the caller.
std::shared_ptr<PcmData> trackHeader(std::span<const uint8_t> bytes, std::string_view name, std::string* error) {
  VorbisStream stream;
  if (!stream.open(bytes, error)) return nullptr;
  const int64_t frames = stream.playableFrames();
  if (frames <= 0) {
    refuse(error, "the stream decodes to no samples");
    return nullptr;
  }
  reportHeldFrames(name, stream.headerFrames(), frames);
  std::shared_ptr<PcmData> pcm = dataOf(stream);
  pcm->encodedFrames = frames;
  return pcm;
}

}  // namespace

PcmPtr readVorbisTrack(std::span<const uint8_t> bytes, std::string* error, std::string_view name) {
  std::shared_ptr<PcmData> pcm = trackHeader(bytes, name, error);
  if (pcm) pcm->encoded = std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end());
  return pcm;
}

PcmPtr readVorbisTrackKeeping(std::vector<uint8_t>&& bytes, std::string* error, std::string_view name) {
  auto kept = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
  std::shared_ptr<PcmData> pcm = trackHeader(*kept, name, error);
  if (pcm) pcm->encoded = std::move(kept);
  return pcm;
}

PcmPtr readVorbisTrackFile(const std::string& path, std::string* error) {
  // Named from the root: the voices read it whatever the working folder is by then.
  std::error_code failed;
  const fs::path absolute = fs::absolute(path, failed);
  const std::optional<TrackFile> identity = TrackFile::identify(failed ? path : absolute.string());
  if (!identity) return refuse(error, "it cannot be read");
  const TrackFileBytes read = readTrackFile(*identity);
  if (!read.error.empty()) return refuse(error, read.error);
  // The identity kept must be that of the bytes the header came from.
  if (!read.unchanged) return refuse(error, "it changed while it was read");
  std::shared_ptr<PcmData> pcm = trackHeader(read.bytes, path, error);
  if (pcm) pcm->file = std::make_shared<const TrackFile>(*identity);
  return pcm;
}

PcmPtr trackVoiceData(const PcmPtr& track, std::string* error) {
  if (!track || !track->file) return track;
  TrackFileBytes read = readTrackFile(*track->file);
  if (!read.error.empty()) return refuse(error, read.error);
  auto voice = std::make_shared<PcmData>(*track);
  voice->file.reset();
  if (!read.unchanged) {
    std::string why;
    std::shared_ptr<PcmData> now = trackHeader(read.bytes, track->file->path, &why);
    if (!now) return refuse(error, "it changed since it was read: " + why);
    if (now->channels != track->channels || now->rate != track->rate)
      return refuse(error, "it changed since it was read: " + std::to_string(now->channels) + " channels at " +
                               std::to_string(now->rate) + " Hz, not " + std::to_string(track->channels) + " at " +
                               std::to_string(track->rate) + " Hz");
    voice->encodedFrames = now->encodedFrames;
  }
  voice->encoded = std::make_shared<const std::vector<uint8_t>>(std::move(read.bytes));
  return voice;
}

bool trackPlays(const PcmPtr& track, std::string* error) {
  if (!track || !track->file) return track != nullptr;
  const std::optional<TrackFile> now = TrackFile::identify(track->file->path);
  if (now && now->sameFileAs(*track->file)) return true;
  return trackVoiceData(track, error) != nullptr;
}

PcmPtr loadVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string* error) {
  VorbisStream stream;
  if (!stream.open(bytes, error)) return nullptr;
  const int64_t decodedBytes = stream.playableFrames() * stream.channels() * int64_t(sizeof(int16_t));
  if (decodedBytes > kWholeDecodeLimitBytes) return readVorbisTrack(bytes, error, name);
  return decodeVorbis(bytes, name, error);
}

}  // namespace platform
