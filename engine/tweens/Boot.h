#pragma once
namespace gx {
// Registers the tween classes, sets their statics and hooks the creation of
// the global tween manager into the plugin front end. Idempotent.
void bootTweens();
// Puts the tween statics back to their start-up state (tests).
void resetTweens();
}  // namespace gx
