#pragma once
// The kinds of draw item: TILES (quads items) and TRIANGLES (triangles
// items, which nothing in the program queues).
#include "runtime/Enum.h"

namespace gx {
enum class GxDrawItemType { TILES, TRIANGLES };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxDrawItemType)
