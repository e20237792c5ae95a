#pragma once
// A sprite made for a screen that is not one of its members at the screen's
// end (never added, or taken off again) is destroyed with it: the members go
// with the screen's own destroy, and only a destroy gives a sprite's graphic
// its use count back (a sprite merely let go keeps the count, and the cache
// keeps the graphic, for the rest of the run).
#include <algorithm>

#include "engine/core/GxTypedGroup.h"

namespace game {

inline void destroyUnlessMember(const gx::GxGroup& screen, gx::GxBasic* basic) {
  if (!basic) return;
  if (screen.members && std::find(screen.members->begin(), screen.members->end(), basic) != screen.members->end()) return;
  basic->destroy();
}

}  // namespace game
