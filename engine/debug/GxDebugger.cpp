/*
 * Registers the empty overlay sprite with the runtime, constructible without arguments.
 */
#include "engine/debug/GxDebugger.h"

namespace gx {

GX_DEFINE_CLASS(GxDebugger, "gx.system.debug.GxDebugger") { c.constructor<>(); }

}  // namespace gx
