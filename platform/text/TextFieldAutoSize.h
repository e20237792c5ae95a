#pragma once
// Whether a text field sizes itself to its text: LEFT keeps the left edge and
// follows the text, NONE keeps the size the caller set.
#include "runtime/Enum.h"

namespace platform {

enum class TextFieldAutoSize { NONE = 0, LEFT = 1 };

}  // namespace platform

GX_DECLARE_ENUM(platform::TextFieldAutoSize)
