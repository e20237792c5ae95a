#include "platform/audio/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace platform {

namespace {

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

bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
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

}  // namespace

struct VorbisStream::File {
  Reader reader;
  OggVorbis_File vf{};
  bool open = false;
  ~File() {
    if (open) ov_clear(&vf);
  }
};

VorbisStream::VorbisStream() = default;
VorbisStream::~VorbisStream() = default;

bool VorbisStream::open(std::span<const uint8_t> bytes, std::string* error) {
  file_.reset();
  playable_ = -1;
  channels_ = rate_ = 0;
  position_ = 0;
  ended_ = false;
  error_.clear();
  // vorbisfile would hand an empty buffer's null pointer to memcpy.
  if (bytes.empty()) return fail(error, "no data");
  auto file = std::make_unique<File>();
  file->reader = Reader{bytes, 0};
  ov_callbacks cb{readMem, seekMem, nullptr, tellMem};
  if (int code = ov_open_callbacks(&file->reader, &file->vf, nullptr, 0, cb); code != 0)
    return fail(error, "not an Ogg Vorbis stream (" + errorName(code) + ")");
  file->open = true;
  vorbis_info* info = ov_info(&file->vf, -1);
  if (std::string why = unplayable(info); !why.empty()) return fail(error, why);
  channels_ = info->channels;
  rate_ = int32_t(info->rate);
  file_ = std::move(file);
  return true;
}

int64_t VorbisStream::headerFrames() const {
  if (!file_) return 0;
  return std::max<int64_t>(0, ov_pcm_total(&file_->vf, -1));
}

int64_t VorbisStream::playableFrames() const {
  if (!file_) return 0;
  if (playable_ < 0) playable_ = countPlayable();
  return playable_;
}

int64_t VorbisStream::countPlayable() const {
  const long links = ov_streams(&file_->vf);
  if (links != 1) {
    int64_t total = 0;
    for (long link = 0; link < links; ++link) {
      vorbis_info* info = ov_info(&file_->vf, int(link));
      if (!info || info->channels != channels_) break;
      total += std::max<int64_t>(0, ov_pcm_total(&file_->vf, int(link)));
    }
    return total;
  }
  const int64_t header = headerFrames();
  // The last packet is trimmed to the last page's position, the first may be
  // trimmed to the first's: within the longest block both agree.
  const int64_t block = vorbis_info_blocksize(ov_info(&file_->vf, 0), 1);
  if (std::llabs(packetFrames() - header) <= block) return header;
  return decodedFrames();
}

int64_t VorbisStream::packetFrames() const {
  const std::span<const uint8_t> bytes = file_->reader.bytes;
  vorbis_info* info = ov_info(&file_->vf, 0);
  const long serial = ov_serialnumber(&file_->vf, 0);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  ogg_stream_init(&stream, int(serial));
  int64_t frames = 0;
  long previous = 0;
  int packets = 0;
  constexpr size_t kChunk = 1 << 16;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min(kChunk, bytes.size() - at);
    char* into = ogg_sync_buffer(&sync, long(n));
    if (!into) break;
    std::memcpy(into, bytes.data() + at, n);
    ogg_sync_wrote(&sync, long(n));
    at += n;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
      if (ogg_page_serialno(&page) != serial || ogg_stream_pagein(&stream, &page) != 0) continue;
      ogg_packet packet;
      while (ogg_stream_packetout(&stream, &packet) == 1) {
        if (packets++ < 3) continue;  // the three header packets
        const long size = vorbis_packet_blocksize(info, &packet);
        if (size <= 0) continue;
        // Each block after the first completes half of the one before and half its own.
        if (previous > 0) frames += previous / 4 + size / 4;
        previous = size;
      }
    }
  }
  ogg_stream_clear(&stream);
  ogg_sync_clear(&sync);
  return frames;
}

int64_t VorbisStream::decodedFrames() const {
  VorbisStream again;
  if (!again.open(file_->reader.bytes, nullptr)) return 0;
  constexpr int64_t kFrames = 4096;
  std::vector<int16_t> scratch(size_t(kFrames) * size_t(channels_));
  int64_t frames = 0;
  while (int64_t n = again.read(scratch.data(), kFrames)) frames += n;
  return frames;
}

std::optional<std::string> VorbisStream::tag(const char* name) const {
  if (!file_) return std::nullopt;
  vorbis_comment* vc = ov_comment(&file_->vf, -1);
  if (!vc) return std::nullopt;
  // vorbis_comment_query matches the tag name without regard to case.
  char* v = vorbis_comment_query(vc, name, 0);
  if (!v) return std::nullopt;
  return std::string(v);
}

bool VorbisStream::seek(int64_t frame) {
  if (!file_) return false;
  frame = std::clamp<int64_t>(frame, 0, playableFrames());
  // vorbisfile seeks only as far as the header's length; a stream that
  // holds more is decoded on from there.
  const int64_t direct = std::min(frame, headerFrames());
  if (int code = ov_pcm_seek(&file_->vf, direct); code != 0) {
    error_ = errorName(code);
    ended_ = true;
    return false;
  }
  // A damaged last page can promise frames that are not there: the seek
  // then lands at the end, short of the frame.
  if (const int64_t at = ov_pcm_tell(&file_->vf); at != direct) {
    error_ = "the stream ends before frame " + std::to_string(frame);
    ended_ = true;
    return false;
  }
  position_ = direct;
  ended_ = false;
  error_.clear();
  constexpr int64_t kFrames = 4096;
  std::vector<int16_t> scratch;
  while (position_ < frame) {
    scratch.resize(size_t(kFrames) * size_t(channels_));
    if (read(scratch.data(), std::min(kFrames, frame - position_)) == 0) {
      if (error_.empty()) error_ = "the stream ends before frame " + std::to_string(frame);
      ended_ = true;
      return false;
    }
  }
  return true;
}

int64_t VorbisStream::read(int16_t* out, int64_t maxFrames) {
  if (!file_ || ended_ || maxFrames <= 0) return 0;
  const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
  const int64_t frameBytes = int64_t(channels_) * 2;
  int64_t got = 0;
  while (got < maxFrames) {
    int section = 0;
    const int64_t room = std::min<int64_t>((maxFrames - got) * frameBytes, 1 << 20);
    char* to = reinterpret_cast<char*>(out + got * channels_);
    long n = ov_read(&file_->vf, to, int(room), bigEndian, 2, 1, &section);
    if (n == 0) {
      ended_ = true;
      break;
    }
    if (n == OV_HOLE) continue;  // a gap in the data: go on with the next page
    if (n < 0) {
      error_ = errorName(n);
      ended_ = true;
      break;
    }
    // A chained stream whose later link changes the layout would garble the
    // frames: stop at the change, without what was read of it.
    vorbis_info* now = ov_info(&file_->vf, section);
    if (!now || now->channels != channels_) {
      ended_ = true;
      break;
    }
    got += n / frameBytes;
  }
  position_ += got;
  return got;
}

}  // namespace platform
