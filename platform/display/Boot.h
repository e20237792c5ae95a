#pragma once
namespace platform {
// Registers the display tree, event and stage classes by name.
void bootDisplay();
}  // namespace platform
