#pragma once
// The kit's own programs, in the older dialect every author source uses.
#include "platform/shader/ProgramSource.h"

namespace platform::gpu {

// The default sources of a GraphicsShader: a textured quad under the chain
// alpha and colour transform (stage bitmaps, bitmap fills, the fallback for a
// program that fails to build).
extern const char* const kGraphicsVertexSource;
extern const char* const kGraphicsFragmentSource;

// Solid fills (and the stencil clip quads): position and one premultiplied colour.
const ProgramSource& solidProgram();
// The default GraphicsShader program.
const ProgramSource& bitmapProgram();

}  // namespace platform::gpu
