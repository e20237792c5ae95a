#pragma once
// The fields of GxAtlas that the tests read and set.
#include "engine/render/atlas/GxAtlas.h"

template <>
struct gxtest::Access<gx::GxAtlas> {
  static auto& _graphic(gx::GxAtlas& o) { return o._graphic; }
  static auto& _tempStorage(gx::GxAtlas& o) { return o._tempStorage; }
};

namespace gxtest {
using AtlasAccess = Access<gx::GxAtlas>;
}  // namespace gxtest
