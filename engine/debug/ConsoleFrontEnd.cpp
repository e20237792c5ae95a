#include "engine/debug/ConsoleFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(ConsoleFrontEnd, "gx.system.frontEnds.ConsoleFrontEnd") {}

}  // namespace gx
