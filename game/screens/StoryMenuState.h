#pragma once
// A stand-in for the story-week menu: its name on the screen until the real one is
// built; BACK returns to a new main menu.
#include <vector>
#include "game/screens/StandInScreen.h"

namespace game {

class StoryMenuState : public StandInScreen {
  GX_CLASS(StoryMenuState, StandInScreen)
 public:
  // One entry per week, all unlocked at start-up; a false entry is a locked week.
  static std::vector<bool> weekUnlocked;
  static void resetStatics();

  void construct();
};

}  // namespace game
