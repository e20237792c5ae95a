#include "engine/debug/WatchFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(WatchFrontEnd, "gx.system.frontEnds.WatchFrontEnd") {}

}  // namespace gx
