#pragma once
// Whole-pixel rectangles and the clipping rules of the bitmap operations:
// fractional rectangles and points truncate toward zero; NaN, negative or zero
// sizes are empty.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

namespace platform {

struct PixelRect {
  int32_t x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  int32_t right() const { return x + w; }
  int32_t bottom() const { return y + h; }
  PixelRect intersect(const PixelRect& o) const {
    int32_t x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int32_t x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    if (x1 <= x0 || y1 <= y0) return PixelRect{};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
  }
};

// Coordinates are held well inside int32 so sums of two never overflow.
inline constexpr double kPixelCoordLimit = 1 << 28;

// Truncation toward zero, limited to +-2^28; false for NaN.
inline bool truncCoord(double v, int32_t& out) {
  if (std::isnan(v)) return false;
  out = int32_t(std::clamp(v, -kPixelCoordLimit, kPixelCoordLimit));
  return true;
}

// A Rectangle as whole pixels; null or NaN gives an empty rectangle.
inline PixelRect toPixelRect(const Rectangle* r) {
  PixelRect p;
  if (!r || !truncCoord(r->x, p.x) || !truncCoord(r->y, p.y) || !truncCoord(r->width, p.w) ||
      !truncCoord(r->height, p.h) || p.w <= 0 || p.h <= 0)
    return PixelRect{};
  return p;
}

// A Point as whole pixels; false for null or NaN.
inline bool toPixelPoint(const Point* pt, int32_t& x, int32_t& y) {
  return pt && truncCoord(pt->x, x) && truncCoord(pt->y, y);
}

}  // namespace platform
