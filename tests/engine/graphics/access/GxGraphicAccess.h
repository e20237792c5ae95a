#pragma once
// Tests read a graphic's private source fields through this.
#include "engine/graphics/GxGraphic.h"

template <>
struct gxtest::Access<gx::GxGraphic> {
  static gx::GxGraphic::Key& assetsKey(gx::GxGraphic& g) { return g.assetsKey; }
  static bool& unique(gx::GxGraphic& g) { return g.unique; }
};
