#pragma once

namespace platform {

// Registers the registry's classes, plugs the PNG reader in as the image
// loader and lists the embedded resources that are assets. Idempotent.
void bootAssets();
// Back to the start-up state (tests).
void resetAssets();

}  // namespace platform
