#pragma once
// What the tests reach inside a text sprite: the pending-render mark, the
// default format and the format ranges, the border's own layer and colour
// transform, and the render itself.
#include "engine/render/GxText.h"

template <>
struct gxtest::Access<gx::GxText> {
  static auto& _regen(gx::GxText& o) { return o._regen; }
  static auto& _defaultFormat(gx::GxText& o) { return o._defaultFormat; }
  static auto& _formatRanges(gx::GxText& o) { return o._formatRanges; }
  static auto& _hasBorderAlpha(gx::GxText& o) { return o._hasBorderAlpha; }
  static auto& _borderPixels(gx::GxText& o) { return o._borderPixels; }
  static auto& _borderColorTransform(gx::GxText& o) { return o._borderColorTransform; }
  static void regenGraphic(gx::GxText& o) { o.regenGraphic(); }
};

namespace gxtest {
using TextAccess = Access<gx::GxText>;
}  // namespace gxtest
