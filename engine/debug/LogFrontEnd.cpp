#include "engine/debug/LogFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(LogFrontEnd, "gx.system.frontEnds.LogFrontEnd") {}

}  // namespace gx
