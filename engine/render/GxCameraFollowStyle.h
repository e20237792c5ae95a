#pragma once
// How a camera follows its target: the shape of the dead zone inside which
// the target may move without the view scrolling (LOCKON holds it still,
// SCREEN_BY_SCREEN turns the view a whole screen at a time, NO_DEAD_ZONE
// centres it every update).
#include <cstdint>

#include "runtime/Enum.h"

namespace gx {
enum class GxCameraFollowStyle : int32_t { LOCKON, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxCameraFollowStyle)
