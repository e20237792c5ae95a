#pragma once
// The fields of OFLSprite that the tests read and set.
#include "game/screens/OFLSprite.h"

template <>
struct gxtest::Access<game::OFLSprite> {
  static auto& _frameCount(auto& o) { return o._frameCount; }
};

namespace gametest {
using OFLSpriteAccess = gxtest::Access<game::OFLSprite>;
}  // namespace gametest
