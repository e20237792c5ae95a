#include "game/screens/Boot.h"

#include "game/screens/AlphaCharacter.h"
#include "game/screens/Alphabet.h"
#include "game/screens/Caching.h"
#include "game/screens/TitleState.h"

namespace game {

void bootScreens() {
  (void)AlphaCharacter::staticClass();
  (void)Alphabet::staticClass();
  (void)Caching::staticClass();
  (void)TitleState::staticClass();
}

void resetScreens() {}

}  // namespace game
