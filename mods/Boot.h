#pragma once

namespace mods {

// Registers the mod loader's classes. Idempotent.
void bootMods();

}  // namespace mods
