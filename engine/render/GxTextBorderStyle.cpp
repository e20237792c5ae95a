/*
 * Registers the border styles under their run-time names, in enum order.
 */
#include "engine/render/GxTextBorderStyle.h"

GX_DEFINE_PREFIXED_CONSTANT_ENUM(gx::GxTextBorderStyle, "gx.text.GxTextBorderStyle", "GxTextBorderStyle.", "NONE",
                                 "SHADOW", "OUTLINE", "OUTLINE_FAST")
