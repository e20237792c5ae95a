#pragma once
// A controller's maker, as mappings may record it; nothing reads it.
#include "runtime/Enum.h"

namespace gx {

enum class Manufacturer { GooglePepper, AdobeWindows, Unknown };

}  // namespace gx

GX_DECLARE_ENUM(gx::Manufacturer)
