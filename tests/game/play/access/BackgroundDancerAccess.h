#pragma once
// The fields of BackgroundDancer that the tests read and set.
#include "game/play/BackgroundDancer.h"

template <>
struct gxtest::Access<game::BackgroundDancer> {
  static auto& danceDir(auto& o) { return o.danceDir; }
};

namespace gametest {
using BackgroundDancerAccess = gxtest::Access<game::BackgroundDancer>;
}  // namespace gametest
