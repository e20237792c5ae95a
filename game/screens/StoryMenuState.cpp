#include "game/screens/StoryMenuState.h"

namespace game {

namespace {
constexpr size_t WEEKS = 8;
}

std::vector<bool> StoryMenuState::weekUnlocked(WEEKS, true);

void StoryMenuState::resetStatics() { weekUnlocked.assign(WEEKS, true); }

void StoryMenuState::construct() { StandInScreen::construct("StoryMenuState"); }

GX_DEFINE_CLASS(StoryMenuState, "game.screens.StoryMenuState") {
  c.staticField("weekUnlocked", &StoryMenuState::weekUnlocked).constructor<>();
}

}  // namespace game
