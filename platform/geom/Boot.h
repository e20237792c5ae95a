#pragma once
namespace platform {
// Registers the geometry classes by name.
void bootGeom();
}  // namespace platform
