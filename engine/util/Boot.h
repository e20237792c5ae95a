#pragma once
namespace gx {
// Registers the maths and utility classes by name and creates their statics.
// Idempotent.
void bootBase();
// Puts the statics back to their start-up state (tests).
void resetBase();
}  // namespace gx
