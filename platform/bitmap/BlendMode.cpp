/*
 * Names are matched to enumerators by position, so this list must keep the enumeration's order;
 * gpuBlendIndex relies on it.
 */
#include "platform/bitmap/BlendMode.h"

GX_DEFINE_ENUM(platform::BlendMode, "stagekit.display.BlendMode", "NORMAL", "ADD", "ALPHA", "DARKEN", "DIFFERENCE",
               "ERASE", "HARDLIGHT", "INVERT", "LAYER", "LIGHTEN", "MULTIPLY", "OVERLAY", "SCREEN", "SHADER",
               "SUBTRACT")
