/*
 * Draws a laid-out text in two passes, glyphs by their coverage and then opaque underlines over
 * them, both kept inside one clip box that is cut to the surface before a pixel is addressed.
 */
#include "platform/text/TextRender.h"

#include <algorithm>

namespace platform {

PixelBox PixelBox::intersect(const PixelBox& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void renderLayout(const TextLayout& layout, GlyphCache& glyphs, const PixelSurface& dst, int32_t ox, int32_t oy,
                  PixelBox clip) {
  clip = clip.intersect({0, 0, dst.width, dst.height});
  if (clip.empty() || !dst.pixels) return;
  for (const LayoutGlyph& lg : layout.glyphs) {
    const Glyph& g = glyphs.get(*lg.font, lg.key);
    if (g.width == 0) continue;
    // Summed in 64 bits so that far-off positions cannot overflow before clipping. With ox 10,
    // lg.x 5 and g.left -1 the bitmap starts at column 14.
    int64_t gx = int64_t(ox) + lg.x + g.left, gy = int64_t(oy) + lg.baseline - g.top;
    int64_t x0 = std::max<int64_t>(gx, clip.x0), x1 = std::min<int64_t>(gx + g.width, clip.x1);
    int64_t y0 = std::max<int64_t>(gy, clip.y0), y1 = std::min<int64_t>(gy + g.height, clip.y1);
    for (int64_t y = y0; y < y1; ++y) {
      const uint8_t* cov = &g.coverage[size_t(y - gy) * size_t(g.width)];
      uint32_t* row = dst.pixels + y * dst.stride;
      for (int64_t x = x0; x < x1; ++x) {
        uint32_t a = cov[x - gx];
        // Zero coverage is skipped because blendOver would write the ink colour into a fully
        // transparent pixel.
        if (a) row[x] = blendOver(row[x], lg.rgb, a);
      }
    }
  }
  for (const LayoutRect& r : layout.underlines) {
    PixelBox b = PixelBox{ox + r.x, oy + r.y, ox + r.x + r.width, oy + r.y + r.height}.intersect(clip);
    for (int32_t y = b.y0; y < b.y1; ++y) {
      uint32_t* row = dst.pixels + int64_t(y) * dst.stride;
      for (int32_t x = b.x0; x < b.x1; ++x) row[x] = blendOver(row[x], r.rgb, 255);
    }
  }
}

}  // namespace platform
