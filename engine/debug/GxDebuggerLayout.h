#pragma once
// The overlay layouts the debugger front end accepts. Only names: nothing
// arranges windows by them. Members are the runtime's shared enumeration
// values (ordinal = declaration index, text = the bare name), made by the
// debugger's boot.
#include "runtime/Enum.h"

namespace gx {
enum class GxDebuggerLayout { STANDARD, MICRO, BIG, TOP, LEFT, RIGHT };
}  // namespace gx

GX_DECLARE_ENUM(gx::GxDebuggerLayout)
