#pragma once
// Options: an alignment along the horizontal axis.
// Members are the runtime's shared enumeration values (ordinal = declaration index, text = the bare name).
#include "runtime/Enum.h"

namespace gx {
enum class GxHorizontalAlign { LEFT, CENTER, RIGHT };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxHorizontalAlign)
