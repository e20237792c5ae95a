#pragma once
namespace gx {
// Registers the system overlays (volume tray, loading screen, splash) by
// name. Idempotent.
void bootSystem();
}  // namespace gx
