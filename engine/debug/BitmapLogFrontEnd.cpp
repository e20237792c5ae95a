#include "engine/debug/BitmapLogFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(BitmapLogFrontEnd, "gx.system.frontEnds.BitmapLogFrontEnd") {}

}  // namespace gx
