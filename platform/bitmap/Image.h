#pragma once
// A decoded image of the platform layer: straight-alpha 0xAARRGGBB pixels,
// row by row. Decoding is PNG only (grey, palette and 16-bit images convert to
// 8-bit RGBA); corrupt data, or a header claiming more than 16 384 pixels per
// side or 2^26 pixels, gives null before any large allocation, since mod
// images are outside input.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap/ByteArray.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class Image : public rt::Object {
  GX_CLASS(Image, rt::Object)
 public:
  static constexpr int32_t kMaxSide = 16384;
  static constexpr int64_t kMaxPixels = int64_t(1) << 26;

  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;

  void construct() {}
  static rt::Ref<Image> fromBytes(const rt::Ref<ByteArray>& bytes);
  static rt::Ref<Image> fromMemory(const uint8_t* data, size_t size);
  // Null when the file cannot be read or does not decode.
  static rt::Ref<Image> fromFile(const std::string& path);
};

}  // namespace platform
