#include "platform/audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "runtime/Diagnostics.h"

namespace platform {

namespace {

// A header may claim any length; the buffer grows past this as it fills.
constexpr ogg_int64_t kMaxReservedFrames = ogg_int64_t(1) << 22;

struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

size_t readMem(void* out, size_t size, size_t count, void* source) {
  Reader& r = *static_cast<Reader*>(source);
  if (size == 0 || r.at >= r.bytes.size()) return 0;
  size_t n = std::min(count, (r.bytes.size() - r.at) / size);
  std::memcpy(out, r.bytes.data() + r.at, n * size);
  r.at += n * size;
  return n;
}

int seekMem(void* source, ogg_int64_t offset, int whence) {
  Reader& r = *static_cast<Reader*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(r.at) : ogg_int64_t(r.bytes.size());
  ogg_int64_t to = base + offset;
  if (to < 0 || to > ogg_int64_t(r.bytes.size())) return -1;
  r.at = size_t(to);
  return 0;
}

long tellMem(void* source) { return long(static_cast<Reader*>(source)->at); }

std::optional<std::string> tag(vorbis_comment* vc, const char* name) {
  if (!vc) return std::nullopt;
  // vorbis_comment_query matches the tag name without regard to case.
  char* v = vorbis_comment_query(vc, name, 0);
  if (!v) return std::nullopt;
  return std::string(v);
}

// The vorbisfile name of an error code.
std::string errorName(long code) {
  switch (code) {
    case OV_FALSE: return "OV_FALSE";
    case OV_EOF: return "OV_EOF";
    case OV_HOLE: return "OV_HOLE";
    case OV_EREAD: return "OV_EREAD";
    case OV_EFAULT: return "OV_EFAULT";
    case OV_EIMPL: return "OV_EIMPL";
    case OV_EINVAL: return "OV_EINVAL";
    case OV_ENOTVORBIS: return "OV_ENOTVORBIS";
    case OV_EBADHEADER: return "OV_EBADHEADER";
    case OV_EVERSION: return "OV_EVERSION";
    case OV_ENOTAUDIO: return "OV_ENOTAUDIO";
    case OV_EBADPACKET: return "OV_EBADPACKET";
    case OV_EBADLINK: return "OV_EBADLINK";
    case OV_ENOSEEK: return "OV_ENOSEEK";
    default: return "vorbisfile error " + std::to_string(code);
  }
}

PcmPtr fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return nullptr;
}

// Why the mixer cannot play a stream of this layout; empty when it can.
std::string unplayable(const vorbis_info* info) {
  if (!info) return "the stream has no audio header";
  if (info->channels < 1 || info->channels > 2)
    return std::to_string(info->channels) + " channels: only mono and stereo streams play";
  if (info->rate < kMinVorbisRate || info->rate > kMaxVorbisRate)
    return "a rate of " + std::to_string(info->rate) + " Hz: only " + std::to_string(kMinVorbisRate) + " to " +
           std::to_string(kMaxVorbisRate) + " Hz play";
  return {};
}

// Appends every frame of the first layout; the error name, or empty.
std::string readFrames(OggVorbis_File& vf, PcmData& pcm) {
  char buffer[16384];
  int section = 0;
  for (;;) {
    long n = ov_read(&vf, buffer, sizeof buffer, std::endian::native == std::endian::big ? 1 : 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: go on with the next page
    if (n < 0) return errorName(n);
    // A chained stream whose later link changes the layout would garble the
    // shared buffer: stop at the change.
    vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != pcm.channels) break;
    size_t count = size_t(n) / 2;
    size_t old = pcm.samples.size();
    pcm.samples.resize(old + count);
    std::memcpy(pcm.samples.data() + old, buffer, count * 2);
  }
  return {};
}

void reportShortfall(std::string_view name, ogg_int64_t promised, int64_t decoded) {
  const std::string who = name.empty() ? std::string("Sound") : "Sound \"" + std::string(name) + "\"";
  GX_TRACE(who + ": the stream ends " + std::to_string(promised - decoded) + " frames short of the " +
           std::to_string(promised) + " its header gives; " + std::to_string(decoded) + " frames play");
}

}  // namespace

PcmPtr decodeVorbis(std::span<const uint8_t> bytes, std::string_view name, std::string* error) {
  // vorbisfile would hand an empty buffer's null pointer to memcpy.
  if (bytes.empty()) return fail(error, "no data");
  Reader reader{bytes, 0};
  OggVorbis_File vf;
  ov_callbacks cb{readMem, seekMem, nullptr, tellMem};
  if (int code = ov_open_callbacks(&reader, &vf, nullptr, 0, cb); code != 0)
    return fail(error, "not an Ogg Vorbis stream (" + errorName(code) + ")");
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&vf};

  vorbis_info* info = ov_info(&vf, -1);
  if (std::string why = unplayable(info); !why.empty()) return fail(error, why);
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = info->channels;
  pcm->rate = int32_t(info->rate);
  vorbis_comment* vc = ov_comment(&vf, -1);
  pcm->title = tag(vc, "TITLE");
  pcm->artist = tag(vc, "ARTIST");
  const ogg_int64_t promised = ov_pcm_total(&vf, -1);
  if (promised > 0) pcm->samples.reserve(size_t(std::min(promised, kMaxReservedFrames)) * size_t(info->channels));

  if (std::string code = readFrames(vf, *pcm); !code.empty())
    return fail(error, "the stream is damaged (" + code + ")");
  pcm->samples.resize(pcm->samples.size() - pcm->samples.size() % size_t(pcm->channels));  // whole frames only
  if (pcm->frames() == 0) return fail(error, "the stream decodes to no samples");
  if (promised > pcm->frames()) reportShortfall(name, promised, pcm->frames());
  // A chained file reports only its first link's length up front: give back
  // what the growth left over.
  if (pcm->samples.capacity() > pcm->samples.size() + pcm->samples.size() / 8) pcm->samples.shrink_to_fit();
  return pcm;
}

}  // namespace platform
