#include "platform/bitmap/Image.h"

#include "runtime/FileRead.h"

#include <stb/stb_image.h>

#include <climits>
#include <cstring>
#include <fstream>

namespace platform {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// A PNG file larger than the image kind's bound (runtime/FileRead.h) is
// refused unread (a 16 384 x 4 096 RGBA image stored without compression
// stays below it).

bool isPng(const uint8_t* data, size_t size) { return size >= 8 && std::memcmp(data, kPngSignature, 8) == 0; }

uint32_t readBE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// stb_image grows its buffer to a chunk's stated length before it reads the
// chunk, so a few damaged bytes could make it ask for gigabytes: every chunk
// up to IEND must lie inside the file. That holds for a last chunk cut
// short too: stb_image reads a chunk's length and type from the last 8
// bytes (two 129-byte files claimed an IDAT of 2 GB there).
bool chunksInside(const uint8_t* data, size_t size) {
  size_t at = 8;
  while (size - at >= 8) {
    const uint32_t length = readBE32(data + at);
    const size_t left = size - at;
    if (left >= 12 ? length > left - 12 : length > left - 8) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    if (left < 12 + size_t(length)) return true;  // the chunk's check bytes are cut: nothing follows
    at += 12 + size_t(length);
  }
  return true;  // what remains is too short for a chunk: the decoder says what it makes of it
}

// What went wrong, with stb_image's own text when it left one (it does not
// always: some corrupt streams fail without a text of their own).
std::string decoderReason(const char* what) {
  const char* why = stbi_failure_reason();
  return why && *why ? std::string(what) + " (" + why + ")" : std::string(what);
}

rt::Ref<Image> refuse(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return nullptr;
}

}  // namespace

rt::Ref<Image> Image::fromMemory(const uint8_t* data, size_t size) { return decode(data, size, nullptr); }

rt::Ref<Image> Image::decode(const uint8_t* data, size_t size, std::string* error) {
  if (!data || size == 0) return refuse(error, "no data");
  if (!isPng(data, size)) return refuse(error, "not a PNG file");
  if (size > size_t(INT_MAX)) return refuse(error, "the file is too large");
  if (!chunksInside(data, size)) return refuse(error, "a chunk runs past the end of the file");
  int w = 0, h = 0, comp = 0;
  // The header alone first: refuse huge claims before the decoder allocates.
  if (!stbi_info_from_memory(data, int(size), &w, &h, &comp))
    return refuse(error, decoderReason("the PNG header is damaged"));
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels)
    return refuse(error, "the image is " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                             std::to_string(kMaxSide) + " per side or 2^26 in all");
  stbi_uc* rgba = stbi_load_from_memory(data, int(size), &w, &h, &comp, 4);
  if (!rgba) return refuse(error, decoderReason("the PNG data is damaged"));
  auto img = rt::New<Image>();
  img->width = w;
  img->height = h;
  img->pixels.resize(size_t(w) * size_t(h));
  const stbi_uc* p = rgba;
  for (uint32_t& px : img->pixels) {
    px = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    p += 4;
  }
  stbi_image_free(rgba);
  return img;
}

rt::Ref<Image> Image::fromBytes(const rt::Ref<ByteArray>& bytes) {
  if (!bytes) return nullptr;
  return fromMemory(bytes->bytes.data(), bytes->bytes.size());
}

rt::Ref<Image> Image::fromFile(const std::string& path) {
  rt::FileBytes read = rt::readBoundedFile(path, rt::fileKinds::IMAGE);
  if (!read.ok() || read.bytes.empty()) return nullptr;
  return fromMemory(read.bytes.data(), read.bytes.size());
}

GX_DEFINE_CLASS(Image, "platkit.graphics.Image") {
  c.field("width", &Image::width)
      .field("height", &Image::height)
      .staticMethod("fromBytes", &Image::fromBytes)
      .staticMethod("fromFile", &Image::fromFile);
}

}  // namespace platform
