#pragma once

namespace gx {

// Registers the graphics classes by name.
void bootGraphics();

}  // namespace gx
