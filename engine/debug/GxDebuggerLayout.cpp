/*
 * Registers the layout names, which must keep the enumeration's declaration order.
 */
#include "engine/debug/GxDebuggerLayout.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxDebuggerLayout, "gx.system.debug.GxDebuggerLayout", "STANDARD", "MICRO", "BIG", "TOP",
                        "LEFT", "RIGHT")
