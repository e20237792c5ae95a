/*
 * Gives the runtime the fill directions' names, listed in the same order as the enumerators.
 */
#include "engine/ui/GxBarFillDirection.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxBarFillDirection, "gx.ui.GxBarFillDirection", "LEFT_TO_RIGHT", "RIGHT_TO_LEFT",
                        "TOP_TO_BOTTOM", "BOTTOM_TO_TOP", "HORIZONTAL_INSIDE_OUT", "HORIZONTAL_OUTSIDE_IN",
                        "VERTICAL_INSIDE_OUT", "VERTICAL_OUTSIDE_IN")
