/*
 * Asks Caching and TitleState for their static class, discarding both results.
 */
#include "game/front/Boot.h"

#include "game/front/Caching.h"
#include "game/front/TitleState.h"

namespace game {

void bootFront() {
  (void)Caching::staticClass();
  (void)TitleState::staticClass();
}

}  // namespace game
