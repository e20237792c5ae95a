#pragma once
// Tests read a graphic's private source fields and its use count through this.
#include "engine/graphics/GxGraphic.h"

template <>
struct gxtest::Access<gx::GxGraphic> {
  static gx::GxGraphic::Key& assetsKey(gx::GxGraphic& g) { return g.assetsKey; }
  static bool& unique(gx::GxGraphic& g) { return g.unique; }
  static auto& _destroyOnNoUse(gx::GxGraphic& o) { return o._destroyOnNoUse; }
  static auto& _useCount(gx::GxGraphic& o) { return o._useCount; }
};

namespace gxtest {
using GraphicAccess = Access<gx::GxGraphic>;
}  // namespace gxtest
