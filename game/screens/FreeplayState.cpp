#include "game/screens/FreeplayState.h"

namespace game {

void FreeplayState::construct() { StandInScreen::construct("FreeplayState"); }

GX_DEFINE_CLASS(FreeplayState, "game.screens.FreeplayState") { c.constructor<>(); }

}  // namespace game
