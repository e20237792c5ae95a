/*
 * Registers the three alignments with the runtime, in their declaration order.
 */
#include "engine/util/GxHorizontalAlign.h"

GX_DEFINE_ENUM(gx::GxHorizontalAlign, "gx.util.GxHorizontalAlign", "LEFT", "CENTER", "RIGHT")
