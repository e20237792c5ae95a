/*
 * Registers the alignment names, listed in the enumeration's declaration order.
 */
#include "engine/util/GxVerticalAlign.h"

GX_DEFINE_ENUM(gx::GxVerticalAlign, "gx.util.GxVerticalAlign", "TOP", "CENTER", "BOTTOM")
