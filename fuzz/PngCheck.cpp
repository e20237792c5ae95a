/*
 * Decodes the input as a bitmap, checks its sides and area against the caps and then touches its
 * whole pixel buffer. A null bitmap passes if a reason came with it.
 */
#include "fuzz/PngCheck.h"

#include <cstdint>
#include <span>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/Image.h"

namespace gxfuzz {

std::string checkPng(std::string_view input) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(input.data()), input.size());
  std::string why;
  rt::Ref<platform::BitmapData> bitmap = platform::BitmapData::decode(bytes, &why);
  if (!bitmap) return why.empty() ? "a refusal without a reason" : std::string();
  const int32_t w = bitmap->get_width(), h = bitmap->get_height();
  // The product is taken in 64 bits, because two large sides could overflow int32_t before the
  // comparison.
  if (w < 1 || h < 1 || w > platform::Image::kMaxSide || h > platform::Image::kMaxSide ||
      int64_t(w) * h > platform::Image::kMaxPixels)
    return "a bitmap of " + std::to_string(w) + " x " + std::to_string(h);
  uint32_t mix = 0;
  const uint32_t* px = bitmap->pixels();
  for (int64_t i = 0, n = int64_t(w) * h; i < n; ++i) mix ^= px[i];  // every pixel is there to read
  (void)mix;
  return {};
}

}  // namespace gxfuzz
