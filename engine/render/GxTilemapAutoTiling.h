#pragma once
// How a tilemap rewrites its solid cells after a load: not at all (OFF), by
// the four sides (AUTO, tiles 1 to 16), by the sides with the open inner
// corners of walled cells (ALT), or by all eight neighbours (FULL, 47 tiles).
#include <cstdint>

#include "runtime/Enum.h"

namespace gx {
enum class GxTilemapAutoTiling : int32_t { OFF, AUTO, ALT, FULL };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxTilemapAutoTiling)
