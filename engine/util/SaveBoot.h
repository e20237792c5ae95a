#pragma once

namespace gx {

// Registers the save slot's classes by name.
void bootSave();

}  // namespace gx
