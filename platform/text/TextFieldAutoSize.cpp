/*
 * Registers the runtime names of the modes in ordinal order.
 */
#include "platform/text/TextFieldAutoSize.h"

GX_DEFINE_ENUM(platform::TextFieldAutoSize, "stagekit.text.TextFieldAutoSize", "NONE", "LEFT")
