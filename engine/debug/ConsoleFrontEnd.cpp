/*
 * Makes the console's two settings and four register methods reachable by name; the settings can
 * be read and written, while the registrations have no effect.
 */
#include "engine/debug/ConsoleFrontEnd.h"

namespace gx {

GX_DEFINE_CLASS(ConsoleFrontEnd, "gx.system.frontEnds.ConsoleFrontEnd") {
  c.field("autoPause", &ConsoleFrontEnd::autoPause)
      .field("stepAfterCommand", &ConsoleFrontEnd::stepAfterCommand)
      .method("registerFunction", &ConsoleFrontEnd::registerFunction)
      .method("registerObject", &ConsoleFrontEnd::registerObject)
      .method("registerClass", &ConsoleFrontEnd::registerClass)
      .method("registerEnum", &ConsoleFrontEnd::registerEnum)
      .constructor<>();
}

}  // namespace gx
