#pragma once
// A bounds-checked read of a bitmap's alpha bytes into a buffer the caller
// owns, so a per-frame pixel test allocates nothing.
#include <cstdint>
#include <span>

#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/PixelRect.h"

namespace platform {

// The alpha of area's pixels, row by row, into out (at most out.size() of
// them): pixel k is (area.x + k mod area.w, area.y + k div area.w). A pixel
// outside the bitmap, or outside `within`, reads 0; a disposed bitmap reads
// 0 everywhere.
void readAlpha(const BitmapData& bitmap, const PixelRect& area, const PixelRect& within, std::span<uint8_t> out);

}  // namespace platform
