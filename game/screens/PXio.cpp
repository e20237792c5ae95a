#include "game/screens/PXio.h"

namespace game {

bool PXio::isLoggedIn = false;

GX_DEFINE_CLASS(PXio, "game.screens.PXio") { c.staticField("isLoggedIn", &PXio::isLoggedIn); }

}  // namespace game
