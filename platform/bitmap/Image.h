#pragma once
// A decoded image of the platform layer: straight-alpha 0xAARRGGBB pixels,
// row by row. Decoding is PNG only (PngReader.h: grey, palette and 16-bit
// images convert to 8-bit RGBA); a damaged file (a bad CRC or Adler-32, data
// cut short), a header claiming more than 16 384 pixels per side or 2^26
// pixels, or a chunk claiming more bytes than the file holds, gives null
// before any large allocation, since mod images are outside input.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap/ByteArray.h"
#include "platform/bitmap/PngReader.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class Image : public rt::Object {
  GX_CLASS(Image, rt::Object)
 public:
  static constexpr int32_t kMaxSide = png::kMaxSide;
  static constexpr int64_t kMaxPixels = png::kMaxPixels;

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  void construct() {}
  static rt::Ref<Image> fromBytes(const rt::Ref<ByteArray>& bytes);
  static rt::Ref<Image> fromMemory(const uint8_t* data, size_t size);
  // As fromMemory; a refusal puts its reason in *error (the PNG decoder's
  // own text where the decoder refused).
  static rt::Ref<Image> decode(const uint8_t* data, size_t size, std::string* error);
  // Null when the file cannot be read or does not decode.
  static rt::Ref<Image> fromFile(const std::string& path);
};

}  // namespace platform
