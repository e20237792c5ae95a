#pragma once
namespace gx {
// Registers the graphics classes by name and creates the graphics cache of
// the run (BitmapFrontEnd::instance). Idempotent.
void bootGraphics();
// Empties the cache and makes a new one (tests).
void resetGraphics();
}  // namespace gx
