#include "platform/bitmap/Image.h"

#include "runtime/FileRead.h"

#include <stb/stb_image.h>
#include <zlib.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>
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
// up to IEND must lie inside the file.
bool chunksInside(const uint8_t* data, size_t size) {
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = readBE32(data + at);
    if (length > size - at - 12) return false;
    if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
    at += 12 + size_t(length);
  }
  return true;  // what remains is too short for a chunk: the decoder says what it makes of it
}

// The bytes a PNG's image data inflates to, from its header (every
// interlace pass's rows, each with its filter byte).
uint64_t rawImageBytes(const uint8_t* ihdr) {
  const uint64_t w = readBE32(ihdr), h = readBE32(ihdr + 4);
  const uint32_t depth = ihdr[8], colour = ihdr[9], interlaced = ihdr[12];
  const uint32_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  auto rows = [&](uint64_t pw, uint64_t ph) { return pw && ph ? ph * (1 + (pw * channels * depth + 7) / 8) : 0; };
  if (!interlaced) return rows(w, h);
  static constexpr uint32_t PASSES[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  uint64_t total = 0;
  for (const auto& p : PASSES)
    total += rows((w + p[2] - 1 - p[0]) / p[2] * (w > p[0]), (h + p[3] - 1 - p[1]) / p[3] * (h > p[1]));
  return total;
}

// stb_image inflates the image data into a buffer it doubles as it goes,
// and reads zeros once the data ends: a stream that ends early (or one that
// inflates far past the image) made it ask for 2 GB from a few bytes. zlib
// walks the stream first, in a small buffer: such data is refused, and so
// is data zlib finds damaged (stb_image may read on past the damage).
std::string imageDataProblem(const uint8_t* data, size_t size) {
  std::vector<uint8_t> stream;
  size_t at = 8;
  const uint8_t* ihdr = nullptr;
  while (size - at >= 12) {
    const uint32_t length = readBE32(data + at);
    const uint8_t* type = data + at + 4;
    if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) ihdr = type + 4;
    if (std::memcmp(type, "IDAT", 4) == 0) stream.insert(stream.end(), type + 4, type + 4 + length);
    if (std::memcmp(type, "IEND", 4) == 0) break;
    at += 12 + size_t(length);
  }
  if (!ihdr) return {};
  const uint64_t expected = rawImageBytes(ihdr);
  const uint64_t bound = expected + expected / 16 + 65536;
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return {};
  z.next_in = stream.data();
  z.avail_in = uInt(stream.size());
  uint8_t out[65536];
  uint64_t total = 0;
  int status = Z_OK;
  while (status == Z_OK && total <= bound) {
    z.next_out = out;
    z.avail_out = sizeof out;
    status = inflate(&z, Z_NO_FLUSH);
    total += sizeof out - z.avail_out;
  }
  const std::string damage = z.msg ? z.msg : "";
  inflateEnd(&z);
  if (total > bound) return "the image data inflates to more than the image";
  if (status == Z_BUF_ERROR && total < expected) return "the image data ends early";
  if (status == Z_DATA_ERROR || status == Z_NEED_DICT || status == Z_MEM_ERROR)
    return "the PNG data is damaged (" + (damage.empty() ? std::string("zlib error") : damage) + ")";
  return {};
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
  if (std::string problem = imageDataProblem(data, size); !problem.empty()) return refuse(error, problem);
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
