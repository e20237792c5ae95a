#pragma once
namespace game {
// Registers the game data classes by name and makes their class-wide values
// (the song clock's map, the difficulty names, the best-score maps, the
// replay format version). Idempotent; called by the program's start-up after
// the engine's.
void bootData();
// Puts every class-wide value of the module back to its start-up state, the
// kit's asset registry back as the asset store and the system clock back as
// the wall clock (tests).
void resetData();
}  // namespace game
