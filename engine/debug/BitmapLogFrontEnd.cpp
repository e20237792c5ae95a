/*
 * Makes the bitmap log's empty methods callable by name, so by-name callers work though nothing is
 * logged.
 */
#include "engine/debug/BitmapLogFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(BitmapLogFrontEnd, "gx.system.frontEnds.BitmapLogFrontEnd") {
  c.method("add", &BitmapLogFrontEnd::add)
      .method("clear", &BitmapLogFrontEnd::clear)
      .method("clearAt", &BitmapLogFrontEnd::clearAt)
      .method("viewCache", &BitmapLogFrontEnd::viewCache)
      .constructor<>();
}

}  // namespace gx
