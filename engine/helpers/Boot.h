#pragma once
namespace gx {
// Registers the sprite drawing, collision and tile block classes and makes
// their scratch statics (after the pools: bootBase). Idempotent.
void bootHelpers();
// Drops the scratch statics and makes them anew (tests).
void resetHelpers();
}  // namespace gx
