#include "game/play/Boot.h"

#include "game/play/PlayState.h"

namespace game {

void bootPlay() { (void)PlayState::staticClass(); }

void resetPlay() { PlayState::resetStatics(); }

}  // namespace game
