#include "engine/debug/DebuggerFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(DebuggerFrontEnd, "gx.system.frontEnds.DebuggerFrontEnd") {
  c.field("precision", &DebuggerFrontEnd::precision);
}

}  // namespace gx
