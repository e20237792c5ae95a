/*
 * Gives the runtime the enum's constant names, in declaration order.
 */
#include "engine/core/GxRenderMethod.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxRenderMethod, "gx.GxRenderMethod", "DRAW_TILES", "BLITTING")
