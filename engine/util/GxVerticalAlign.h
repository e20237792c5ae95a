#pragma once
// Options: an alignment along the vertical axis.
// Members are the runtime's shared enumeration values (ordinal = declaration index, text = the bare name).
#include "runtime/Enum.h"

namespace gx {
enum class GxVerticalAlign { TOP, CENTER, BOTTOM };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxVerticalAlign)
