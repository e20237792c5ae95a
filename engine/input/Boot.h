#pragma once
namespace gx {
// Registers the input classes by name. Idempotent.
void bootInput();
}  // namespace gx
