#pragma once
namespace platform {
// Registers the GPU drawing classes by name (shaders, parameters, vectors).
void bootGpu();
}  // namespace platform
