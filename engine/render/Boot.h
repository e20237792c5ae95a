#pragma once
namespace gx {
// Registers the render classes by name, creates the default camera list and
// makes the engine shader the graphics cache's shader factory. Idempotent.
void bootRender();
// Empties the draw item store, the quad tree's free lists and the default
// camera list (tests; no camera may still hold draw items).
void resetRender();
}  // namespace gx
