#pragma once
namespace gx {
// Registers the engine core's classes by name. Idempotent.
void bootCore();
// Puts the core's class-wide counters back to their start-up state (tests).
void resetCore();
}  // namespace gx
