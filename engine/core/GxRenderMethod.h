#pragma once
// How cameras render: DRAW_TILES collects textured quads in draw batches for
// the display kit's drawing API; BLITTING copies pixels into a bitmap buffer.
// The facade picks one from the render context at start.
#include "runtime/Enum.h"

namespace gx {
enum class GxRenderMethod { DRAW_TILES, BLITTING };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxRenderMethod)
