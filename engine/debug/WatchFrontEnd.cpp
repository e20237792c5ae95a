/*
 * Registers the watch calls by name, so that a lookup at run time finds each of them even though
 * their bodies discard the arguments and do nothing.
 */
#include "engine/debug/WatchFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(WatchFrontEnd, "gx.system.frontEnds.WatchFrontEnd") {
  c.method("add", &WatchFrontEnd::add)
      .method("remove", &WatchFrontEnd::remove)
      .method("addQuick", &WatchFrontEnd::addQuick)
      .method("removeQuick", &WatchFrontEnd::removeQuick)
      .method("addExpression", &WatchFrontEnd::addExpression)
      .method("removeExpression", &WatchFrontEnd::removeExpression)
      .method("addMouse", &WatchFrontEnd::addMouse)
      .method("removeMouse", &WatchFrontEnd::removeMouse)
      .constructor<>();
}

}  // namespace gx
