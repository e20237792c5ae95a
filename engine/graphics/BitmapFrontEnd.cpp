#include "engine/graphics/BitmapFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(BitmapFrontEnd, "gx.system.frontEnds.BitmapFrontEnd") {
  c.method("reset", &BitmapFrontEnd::reset)
      .method("clearCache", &BitmapFrontEnd::clearCache)
      .method("onContext", &BitmapFrontEnd::onContext)
      .method("onAssetsReload", &BitmapFrontEnd::onAssetsReload);
}

}  // namespace gx
