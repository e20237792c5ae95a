#pragma once
// A stand-in for the options screen: its name on the screen until the real one is
// built; BACK returns to a new main menu.
#include "game/screens/StandInScreen.h"

namespace game {

class OptionsMenu : public StandInScreen {
  GX_CLASS(OptionsMenu, StandInScreen)
 public:
  void construct();
};

}  // namespace game
