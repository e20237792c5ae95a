#pragma once
// What the options screens read of the keyboard and of player one's
// controls, and the menu sounds they play (each sound checked where it is
// used). Before the game's input or sound exists they read as nothing and
// play nothing.
#include <cstdint>

#include "game/data/Controls.h"

namespace game {

bool keyJustPressed(int32_t code);
// Held, or pressed this update.
bool keyHeld(int32_t code);
// Player one's controls; null before the players exist.
Controls* playerControls();
void playMenuSound(const char* key, double volume = 1);

}  // namespace game
