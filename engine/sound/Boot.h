#pragma once

namespace gx {

// Registers the sound classes by name.
void bootSound();

}  // namespace gx
