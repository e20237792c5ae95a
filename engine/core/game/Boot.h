#pragma once
namespace gx {
// The top of the engine's start-up, after every other engine module's boot:
// registers the game object and the facade by name and makes the facade's
// front ends. Idempotent.
void bootFacade();
// The core's counters and every facade static back to their start-up state,
// with new front ends (tests).
void resetFacade();
}  // namespace gx
