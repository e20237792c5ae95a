#include "platform/audio/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstring>

namespace platform {

namespace {

struct Reader {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

size_t readMem(void* out, size_t size, size_t count, void* source) {
  Reader& r = *static_cast<Reader*>(source);
  if (size == 0) return 0;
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

PcmPtr fail(std::string* error, const char* why) {
  if (error) *error = why;
  return nullptr;
}

}  // namespace

PcmPtr decodeVorbis(std::span<const uint8_t> bytes, std::string* error) {
  Reader reader{bytes, 0};
  OggVorbis_File vf;
  ov_callbacks cb{readMem, seekMem, nullptr, tellMem};
  if (ov_open_callbacks(&reader, &vf, nullptr, 0, cb) != 0) return fail(error, "not an Ogg Vorbis stream");
  struct Closer {
    OggVorbis_File* f;
    ~Closer() { ov_clear(f); }
  } closer{&vf};

  vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 2 || info->rate <= 0)
    return fail(error, "only mono and stereo streams play");
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = info->channels;
  pcm->rate = int32_t(info->rate);
  vorbis_comment* vc = ov_comment(&vf, -1);
  pcm->title = tag(vc, "TITLE");
  pcm->artist = tag(vc, "ARTIST");
  ogg_int64_t total = ov_pcm_total(&vf, -1);
  if (total > 0) pcm->samples.reserve(size_t(total) * size_t(info->channels));

  char buffer[16384];
  int section = 0;
  for (;;) {
    long n = ov_read(&vf, buffer, sizeof buffer, std::endian::native == std::endian::big ? 1 : 0, 2, 1, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data: go on with the next page
    if (n < 0) return fail(error, "the stream is damaged");
    // A chained stream whose later link changes the layout would garble the
    // shared buffer: stop at the change.
    vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != pcm->channels) break;
    size_t count = size_t(n) / 2;
    size_t old = pcm->samples.size();
    pcm->samples.resize(old + count);
    std::memcpy(pcm->samples.data() + old, buffer, count * 2);
  }
  if (pcm->samples.size() % size_t(pcm->channels)) pcm->samples.resize(pcm->samples.size() - pcm->samples.size() % size_t(pcm->channels));
  // A chained file reports only its first link's length up front: give back
  // what the growth left over.
  if (pcm->samples.capacity() > pcm->samples.size() + pcm->samples.size() / 8) pcm->samples.shrink_to_fit();
  return pcm;
}

}  // namespace platform
