#pragma once
// What the tests read inside an object: the rectangle getBoundingBox fills.
#include "engine/render/GxObject.h"

template <>
struct gxtest::Access<gx::GxObject> {
  static auto& _rect(gx::GxObject& o) { return o._rect; }
};

namespace gxtest {
using ObjectAccess = Access<gx::GxObject>;
}  // namespace gxtest
