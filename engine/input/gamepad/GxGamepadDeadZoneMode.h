#pragma once
// How a pad applies its dead zone to stick values: each axis on its own, or
// the stick's two axes together (its deflection).
#include "runtime/Enum.h"

namespace gx {

enum class GxGamepadDeadZoneMode { INDEPENDENT_AXES, CIRCULAR };

}  // namespace gx

GX_DECLARE_ENUM(gx::GxGamepadDeadZoneMode)
