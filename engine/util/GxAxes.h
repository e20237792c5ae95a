#pragma once
// Options: one axis or both (centring on screen, camera shake).
// Members are the runtime's shared enumeration values (ordinal = declaration index, text = the bare name).
#include "runtime/Enum.h"

namespace gx {
enum class GxAxes { X, Y, XY };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxAxes)
