#pragma once

namespace gx {

// Registers the debugger's classes by name.
void bootDebug();

}  // namespace gx
