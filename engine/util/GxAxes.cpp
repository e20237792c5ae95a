/*
 * Registers the axis names, which must follow the enumeration's declaration order.
 */
#include "engine/util/GxAxes.h"

GX_DEFINE_ENUM(gx::GxAxes, "gx.util.GxAxes", "X", "Y", "XY")
