#pragma once
// Paragraph alignment of a text format. The ordinals are the kit's integer
// values and the members print as the kit's names ("center" is 0).
#include <cstdint>

#include "runtime/Enum.h"

namespace platform {

enum class TextFormatAlign : int32_t { CENTER = 0, END = 1, JUSTIFY = 2, LEFT = 3, RIGHT = 4, START = 5 };

}  // namespace platform

GX_DECLARE_ENUM(platform::TextFormatAlign)
