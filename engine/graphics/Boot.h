#pragma once
namespace gx {
// Registers the graphics classes by name and creates the graphics cache of
// the run (GxG.bitmap) when the facade has not. Idempotent.
void bootGraphics();
// Empties the cache and makes a new one (tests).
void resetGraphics();
}  // namespace gx
