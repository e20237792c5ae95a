#pragma once
// The kit's own programs, in the older dialect every author source uses.
#include <string>
#include <string_view>

#include "platform/shader/ProgramSource.h"

namespace platform::gpu {

// The default sources of a GraphicsShader: a textured quad under the chain
// alpha and colour transform (stage bitmaps, bitmap fills, the fallback for a
// program that fails to build).
const std::string& graphicsVertexSource();
extern const char* const kGraphicsFragmentSource;

// The kit's textured vertex program extended by a derived program: its
// declarations follow the kit's, and its statements end main, after the
// kit's own, so they may override the values the kit passes on.
std::string graphicsVertexSource(std::string_view declarations, std::string_view statements);

// Solid fills (and the stencil clip quads): position and one premultiplied colour.
const ProgramSource& solidProgram();
// The default GraphicsShader program.
const ProgramSource& bitmapProgram();

}  // namespace platform::gpu
