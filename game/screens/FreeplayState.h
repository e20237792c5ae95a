#pragma once
// A stand-in for the free-play song list: its name on the screen until the real one is
// built; BACK returns to a new main menu.
#include "game/screens/StandInScreen.h"

namespace game {

class FreeplayState : public StandInScreen {
  GX_CLASS(FreeplayState, StandInScreen)
 public:
  void construct();
};

}  // namespace game
