#pragma once
// Compositing a laid-out text into straight (not premultiplied) ARGB pixels.
#include <cstdint>

#include "platform/text/TextLayout.h"

namespace platform {

// A view of 32-bit ARGB pixels, rows top to bottom.
struct PixelSurface {
  uint32_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // pixels per row
};

// Half-open pixel box [x0, x1) x [y0, y1).
struct PixelBox {
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  PixelBox intersect(const PixelBox& o) const;
};

// Ink is the glyph colour with alpha = coverage, composited source-over. The
// layout's field pixel (0, 0) lands on (ox, oy); nothing is drawn outside
// `clip` (which callers keep within the surface).
void renderLayout(const TextLayout& layout, GlyphCache& glyphs, const PixelSurface& dst, int32_t ox, int32_t oy,
                  PixelBox clip);

// Source-over of one colour at alpha a onto a straight ARGB pixel.
inline uint32_t blendOver(uint32_t dst, uint32_t rgb, uint32_t a) {
  uint32_t da = dst >> 24;
  if (a >= 255 || da == 0) return a << 24 | rgb;
  uint32_t inv = 255 - a;
  uint32_t outA = a + (da * inv + 127) / 255;
  uint32_t den = outA * 255;
  auto ch = [&](int shift) {
    uint32_t s = (rgb >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    return ((s * a * 255 + d * da * inv + den / 2) / den) & 0xFF;
  };
  return outA << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
}

}  // namespace platform
