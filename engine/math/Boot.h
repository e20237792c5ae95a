#pragma once
namespace gx {
// Registers the maths classes, the string helpers and the label-value pairs by
// name, and creates their statics: the point, rectangle and pair pools, the
// colour lookup and pattern, and the vector scratch points. Part of the
// base library's start-up (bootBase calls it). Idempotent.
void bootMath();
// Puts those statics back to their start-up state (tests).
void resetMath();
}  // namespace gx
