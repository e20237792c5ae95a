#pragma once
// Whether a stick presses its four digital direction inputs.
#include "runtime/Enum.h"

namespace gx {

enum class GxAnalogToDigitalMode { BOTH, ONLY_DIGITAL, ONLY_ANALOG };

}  // namespace gx

GX_DECLARE_ENUM(gx::GxAnalogToDigitalMode)
