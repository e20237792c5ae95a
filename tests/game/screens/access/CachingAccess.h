#pragma once
// The fields of Caching that the tests read and set.
#include "game/screens/Caching.h"

template <>
struct gxtest::Access<game::Caching> {
  static auto& done(auto& o) { return o.done; }
  static auto& text(auto& o) { return o.text; }
  static auto& toBeDone(auto& o) { return o.toBeDone; }
  static auto& tolvaLogo(auto& o) { return o.tolvaLogo; }
};

namespace gametest {
using CachingAccess = gxtest::Access<game::Caching>;
}  // namespace gametest
