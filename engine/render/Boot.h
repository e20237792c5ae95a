#pragma once
namespace gx {
// Registers the camera classes by name and creates the default camera list.
// Idempotent.
void bootRender();
// A new, empty default camera list (tests).
void resetRender();
}  // namespace gx
