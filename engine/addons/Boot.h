#pragma once
namespace gx {
// Registers the transition and effect classes and sets their statics.
// Idempotent.
void bootAddons();
// Puts the statics back to their start-up state (tests).
void resetAddons();
}  // namespace gx
