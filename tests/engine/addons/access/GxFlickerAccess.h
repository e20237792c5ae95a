#pragma once
// What the tests read inside the flicker effect: its pool and the map of
// running flickers.
#include "engine/addons/effects/GxFlicker.h"

template <>
struct gxtest::Access<gx::GxFlicker> {
  static auto& _pool() { return gx::GxFlicker::_pool; }
  static auto& _boundObjects() { return gx::GxFlicker::_boundObjects; }
};

namespace gxtest {
using FlickerAccess = Access<gx::GxFlicker>;
}  // namespace gxtest
