#pragma once
namespace platform {
// Registers the JSON reader and writer by name.
void bootJson();
}  // namespace platform
