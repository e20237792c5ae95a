#pragma once
// The fields of WiggleEffect that the tests read and set.
#include "game/play/WiggleEffect.h"

template <>
struct gxtest::Access<game::WiggleEffect> {
  static auto& shader(auto& o) { return o.shader; }
};

namespace gametest {
using WiggleEffectAccess = gxtest::Access<game::WiggleEffect>;
}  // namespace gametest
