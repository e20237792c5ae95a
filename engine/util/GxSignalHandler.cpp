/*
 * Registers the handler's fields, destroy method and constructor for use by name, and declares
 * that it implements IGxDestroyable.
 */
#include "engine/util/GxSignalHandler.h"

namespace gx {

GX_DEFINE_CLASS(GxSignalHandler, "gx.util.GxSignalHandler") {
  c.implements<IGxDestroyable>()
      .field("listener", &GxSignalHandler::listener)
      .field("dispatchOnce", &GxSignalHandler::dispatchOnce)
      .method("destroy", &GxSignalHandler::destroy)
      .constructor<GxListener, bool>();
}

}  // namespace gx
