#pragma once
namespace platform {
// Registers the shader classes and the typed vectors by name.
void bootShader();
}  // namespace platform
