#pragma once
namespace game {
// Registers the play state's classes by name; after bootData.
void bootPlay();
// The play state's statics back to their start-up values (tests).
void resetPlay();
}  // namespace game
