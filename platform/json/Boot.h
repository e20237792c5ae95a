#pragma once
namespace platform {
// Registers the JSON reader by name.
void bootJson();
}  // namespace platform
