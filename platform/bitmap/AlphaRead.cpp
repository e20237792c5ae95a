/*
 * Copies alpha bytes out of 32-bit pixels into the caller's buffer, clearing the part in use first
 * so that whatever the clipping leaves out reads 0.
 */
#include "platform/bitmap/AlphaRead.h"

#include <algorithm>

namespace platform {

void readAlpha(const BitmapData& bitmap, const PixelRect& area, const PixelRect& within, std::span<uint8_t> out) {
  if (area.empty()) return;
  const size_t count = std::min(out.size(), size_t(area.w) * size_t(area.h));
  std::fill(out.begin(), out.begin() + std::ptrdiff_t(count), uint8_t(0));
  if (!bitmap.hasPixels()) return;
  const PixelRect readable = within.intersect(bitmap.bounds()).intersect(area);
  const uint32_t* pixels = bitmap.pixels();
  const size_t stride = size_t(bitmap.get_width());
  for (int32_t y = readable.y; y < readable.bottom(); ++y) {
    const size_t rowStart = size_t(y - area.y) * size_t(area.w);
    const uint32_t* row = pixels + size_t(y) * stride;
    for (int32_t x = readable.x; x < readable.right(); ++x) {
      const size_t k = rowStart + size_t(x - area.x);
      // k only grows along the scan, so the first one past the buffer ends the whole read.
      if (k >= count) return;
      out[k] = uint8_t(row[x] >> 24);
    }
  }
}

}  // namespace platform
