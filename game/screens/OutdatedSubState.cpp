#include "game/screens/OutdatedSubState.h"

namespace game {

bool OutdatedSubState::leftState = false;

GX_DEFINE_CLASS(OutdatedSubState, "game.screens.OutdatedSubState") {
  c.staticField("leftState", &OutdatedSubState::leftState).constructor<>();
}

}  // namespace game
