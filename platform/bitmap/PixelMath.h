#pragma once
// Pixel arithmetic shared by the bitmap operations. Pixels are 0xAARRGGBB with
// straight (not premultiplied) alpha.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "platform/bitmap/BlendMode.h"
#include "platform/geom/ColorTransform.h"

namespace platform::pixel {

inline constexpr uint32_t kAlphaMask = 0xFF000000u;

inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// Source-over in straight alpha:
//   outA = sa + da * (255 - sa) / 255
//   c    = (sc * sa * 255 + dc * da * (255 - sa)) / (outA * 255)
// both rounded to nearest; outA 0 gives 0. Alpha 255 copies the source
// exactly and alpha 0 leaves the destination exactly.
inline uint32_t sourceOver(uint32_t s, uint32_t d) {
  uint32_t sa = s >> 24;
  if (sa == 255) return s;
  if (sa == 0) return d;
  uint32_t da = d >> 24;
  if (da == 0) return s;
  uint32_t inv = 255 - sa;
  uint32_t sr = s >> 16 & 0xFF, sg = s >> 8 & 0xFF, sb = s & 0xFF;
  uint32_t dr = d >> 16 & 0xFF, dg = d >> 8 & 0xFF, db = d & 0xFF;
  if (da == 255) {
    // outA is 255 and the general formula reduces to this exactly.
    return pack(255, (sr * sa + dr * inv + 127) / 255, (sg * sa + dg * inv + 127) / 255,
                (sb * sa + db * inv + 127) / 255);
  }
  uint32_t dInv = da * inv;
  uint32_t outA = sa + (dInv + 127) / 255;
  uint32_t den = outA * 255, half = den / 2;
  uint32_t s255 = sa * 255;
  auto ch = [&](uint32_t sc, uint32_t dc) { return std::min<uint32_t>(255, (sc * s255 + dc * dInv + half) / den); };
  return pack(outA, ch(sr, dr), ch(sg, dg), ch(sb, db));
}

// The separable blend function of a mode on one channel (0..255 each);
// modes without one blend as NORMAL.
inline uint32_t blendChannel(BlendMode mode, uint32_t s, uint32_t d) {
  switch (mode) {
    case BlendMode::ADD: return std::min<uint32_t>(255, s + d);
    case BlendMode::SUBTRACT: return d > s ? d - s : 0;
    case BlendMode::MULTIPLY: return (s * d + 127) / 255;
    case BlendMode::SCREEN: return s + d - (s * d + 127) / 255;
    case BlendMode::DARKEN: return std::min(s, d);
    case BlendMode::LIGHTEN: return std::max(s, d);
    // Multiply below the destination's middle, screen above it, each at
    // double strength, so that the destination's contrast grows.
    case BlendMode::OVERLAY:
      return 2 * d < 255 ? (2 * s * d + 127) / 255 : 255 - (2 * (255 - s) * (255 - d) + 127) / 255;
    default: return s;
  }
}

inline bool hasBlendFunction(BlendMode mode) {
  switch (mode) {
    case BlendMode::ADD:
    case BlendMode::SUBTRACT:
    case BlendMode::MULTIPLY:
    case BlendMode::SCREEN:
    case BlendMode::DARKEN:
    case BlendMode::LIGHTEN:
    case BlendMode::OVERLAY: return true;
    default: return false;
  }
}

// A blended source: its colour becomes (1 - da) * sc + da * B(sc, dc), then it
// is composited source-over. Over an opaque destination that is B itself.
inline uint32_t blendOver(BlendMode mode, uint32_t s, uint32_t d) {
  if (!hasBlendFunction(mode)) return sourceOver(s, d);
  uint32_t sa = s >> 24;
  if (sa == 0) return d;
  uint32_t da = d >> 24, dInv = 255 - da;
  auto ch = [&](int shift) {
    uint32_t sc = s >> shift & 0xFF, dc = d >> shift & 0xFF;
    return (dInv * sc + da * blendChannel(mode, sc, dc) + 127) / 255;
  };
  return sourceOver(pack(sa, ch(16), ch(8), ch(0)), d);
}

// A colour transform as four lookup tables: c' = clamp(c * multiplier +
// offset, 0, 255), truncated toward zero (a NaN result gives 0).
struct ColorLut {
  uint8_t r[256], g[256], b[256], a[256];

  explicit ColorLut(const ColorTransform& ct) {
    fill(r, ct.redMultiplier, ct.redOffset);
    fill(g, ct.greenMultiplier, ct.greenOffset);
    fill(b, ct.blueMultiplier, ct.blueOffset);
    fill(a, ct.alphaMultiplier, ct.alphaOffset);
  }
  uint32_t apply(uint32_t p) const {
    return uint32_t(a[p >> 24]) << 24 | uint32_t(r[p >> 16 & 0xFF]) << 16 | uint32_t(g[p >> 8 & 0xFF]) << 8 |
           b[p & 0xFF];
  }

 private:
  static void fill(uint8_t* t, double m, double o) {
    for (int v = 0; v < 256; ++v) {
      double x = v * m + o;
      t[v] = !(x > 0) ? 0 : x >= 255 ? 255 : uint8_t(x);
    }
  }
};

// How a drawn pixel lands on a target: colour transform, blend mode,
// source-over, and alpha 255 on an opaque target.
class Compositor {
 public:
  Compositor(const ColorTransform* ct, BlendMode blend, bool targetTransparent)
      : blend_(blend), normal_(!hasBlendFunction(blend)), forced_(targetTransparent ? 0 : kAlphaMask) {
    if (ct && !ct->isIdentity()) lut_.emplace(*ct);
  }
  uint32_t operator()(uint32_t s, uint32_t d) const {
    if (lut_) s = lut_->apply(s);
    return (normal_ ? sourceOver(s, d) : blendOver(blend_, s, d)) | forced_;
  }

 private:
  std::optional<ColorLut> lut_;
  BlendMode blend_;
  bool normal_;
  uint32_t forced_;
};

}  // namespace platform::pixel
