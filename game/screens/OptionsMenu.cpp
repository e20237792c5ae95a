#include "game/screens/OptionsMenu.h"

namespace game {

void OptionsMenu::construct() { StandInScreen::construct("OptionsMenu"); }

GX_DEFINE_CLASS(OptionsMenu, "game.screens.OptionsMenu") { c.constructor<>(); }

}  // namespace game
