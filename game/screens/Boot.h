#pragma once
namespace game {
// Registers the start-up and front screens' classes by name; after bootPlay.
void bootScreens();
// Puts the screens' statics back to their start-up values (tests).
void resetScreens();
}  // namespace game
