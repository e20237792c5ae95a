#pragma once
namespace platform {
// Registers the application and window classes by name.
void bootApp();
}  // namespace platform
