#include "game/screens/Boot.h"

#include "game/screens/Caching.h"
#include "game/screens/TitleState.h"

namespace game {

void bootScreens() {
  (void)Caching::staticClass();
  (void)TitleState::staticClass();
}

}  // namespace game
