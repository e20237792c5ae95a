#pragma once
// What the tests read inside a quads item: the per-quad arrays it hands to
// the kit.
#include "engine/render/GxDrawQuadsItem.h"

template <>
struct gxtest::Access<gx::GxDrawQuadsItem> {
  static auto& rects(gx::GxDrawQuadsItem& o) { return o.rects; }
  static auto& transforms(gx::GxDrawQuadsItem& o) { return o.transforms; }
  static auto& alphas(gx::GxDrawQuadsItem& o) { return o.alphas; }
  static auto& colorMultipliers(gx::GxDrawQuadsItem& o) { return o.colorMultipliers; }
  static auto& colorOffsets(gx::GxDrawQuadsItem& o) { return o.colorOffsets; }
};

namespace gxtest {
using QuadsItemAccess = Access<gx::GxDrawQuadsItem>;
}  // namespace gxtest
