#pragma once
// The accessory plugged into a controller. NONE is index 2, not 0: an
// attachment field always starts at NONE explicitly.
#include "runtime/Enum.h"

namespace gx {

enum class GxGamepadAttachment { WII_NUNCHUCK, WII_CLASSIC_CONTROLLER, NONE };

}  // namespace gx

GX_DECLARE_ENUM(gx::GxGamepadAttachment)
