/*
 * Draws a source pixel array into a bitmap under an affine matrix. The matrix bounds the
 * destination area to visit, and its inverse takes each pixel centre there back to the source for
 * sampling; a Compositor then merges the sample into the target.
 */
#include "platform/bitmap/PixelDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/bitmap/PixelMath.h"

namespace platform {

namespace {

// Bilinear sample at (u, v) in source pixels, weighting premultiplied colour
// so that transparent neighbours add no colour; edges clamp.
uint32_t bilinear(const uint32_t* src, int32_t w, int32_t h, double u, double v) {
  // Pixel centres lie at .5, so the shift makes whole numbers mean centres: u = 2.0 gives fu =
  // 1.5, hence pixels 1 and 2 at half weight each.
  double fu = u - 0.5, fv = v - 0.5;
  double x0f = std::floor(fu), y0f = std::floor(fv);
  double ax = fu - x0f, ay = fv - y0f;
  int32_t x0 = int32_t(x0f), y0 = int32_t(y0f);
  // At u = 0.2, x0 is -1 and both columns clamp to 0, so the edge pixel gets the full weight.
  int32_t xs[2] = {std::clamp(x0, 0, w - 1), std::clamp(x0 + 1, 0, w - 1)};
  int32_t ys[2] = {std::clamp(y0, 0, h - 1), std::clamp(y0 + 1, 0, h - 1)};
  double wx[2] = {1 - ax, ax}, wy[2] = {1 - ay, ay};
  double A = 0, R = 0, G = 0, B = 0;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      double wgt = wx[i] * wy[j];
      uint32_t p = src[size_t(ys[j]) * size_t(w) + size_t(xs[i])];
      double a = wgt * double(p >> 24);
      A += a;
      R += a * double(p >> 16 & 0xFF);
      G += a * double(p >> 8 & 0xFF);
      B += a * double(p & 0xFF);
    }
  }
  uint32_t alpha = uint32_t(std::min(255.0, std::floor(A + 0.5)));
  if (alpha == 0) return 0;
  // Dividing by the summed alpha undoes the premultiplying: opaque red beside a transparent pixel,
  // half each, gives A = 127.5 and red 255. The return above keeps A from being zero here.
  auto ch = [&](double c) { return uint32_t(std::min(255.0, std::floor(c / A + 0.5))); };
  return pixel::pack(alpha, ch(R), ch(G), ch(B));
}

// The destination pixels the transformed source rectangle can touch.
PixelRect coveredArea(const Affine& m, int32_t w, int32_t h, const PixelRect& clip) {
  // An affine map turns the rectangle into a parallelogram, so its four corners give the extremes.
  double xs[4] = {m.mapX(0, 0), m.mapX(w, 0), m.mapX(0, h), m.mapX(w, h)};
  double ys[4] = {m.mapY(0, 0), m.mapY(w, 0), m.mapY(0, h), m.mapY(w, h)};
  double x0 = std::floor(*std::min_element(xs, xs + 4)), x1 = std::ceil(*std::max_element(xs, xs + 4));
  double y0 = std::floor(*std::min_element(ys, ys + 4)), y1 = std::ceil(*std::max_element(ys, ys + 4));
  x0 = std::max(x0, double(clip.x)), y0 = std::max(y0, double(clip.y));
  x1 = std::min(x1, double(clip.right())), y1 = std::min(y1, double(clip.bottom()));
  // Clipping happens in double, before the casts, so huge coordinates cannot overflow int32_t; the
  // negated tests also reject NaN.
  if (!(x1 > x0) || !(y1 > y0)) return PixelRect{};
  return PixelRect{int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
}

}  // namespace

void drawPixels(BitmapData& target, const uint32_t* src, int32_t sw, int32_t sh, const Affine& m,
                const ColorTransform* ct, BlendMode blend, const PixelRect& clip, bool smoothing) {
  if (!src || sw <= 0 || sh <= 0 || !target.hasPixels()) return;
  Affine inv;
  if (!m.isFinite() || !m.inverse(inv)) return;  // a singular matrix covers no pixel
  PixelRect area = coveredArea(m, sw, sh, clip.intersect(target.bounds()));
  if (area.empty()) return;
  const pixel::Compositor put(ct, blend, target.get_transparent());
  uint32_t* dst = target.mutablePixels();
  const size_t tw = size_t(target.get_width());
  for (int32_t y = area.y; y < area.bottom(); ++y) {
    double cy = y + 0.5;
    double rowU = inv.c * cy + inv.tx, rowV = inv.d * cy + inv.ty;
    uint32_t* row = dst + size_t(y) * tw;
    for (int32_t x = area.x; x < area.right(); ++x) {
      double cx = x + 0.5;
      double u = inv.a * cx + rowU, v = inv.b * cx + rowV;
      // The half-open test also keeps the nearest lookup in range: u and v are not negative, so
      // the casts round down, and u == sw would index past the row.
      if (!(u >= 0 && u < sw && v >= 0 && v < sh)) continue;
      uint32_t s = smoothing ? bilinear(src, sw, sh, u, v) : src[size_t(v) * size_t(sw) + size_t(u)];
      row[x] = put(s, row[x]);
    }
  }
  target.touch();
}

}  // namespace platform
