/*
 * Registers the alignment names in ordinal order, "center" to "start".
 */
#include "platform/text/TextFormatAlign.h"

GX_DEFINE_ENUM(platform::TextFormatAlign, "stagekit.text.TextFormatAlign", "center", "end", "justify", "left", "right",
               "start")
