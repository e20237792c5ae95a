/*
 * Registers Tracker with the runtime, leaving its constructor to describeWindowConstructor.
 */
#include "engine/debug/Tracker.h"

namespace gx {

GX_DEFINE_CLASS(Tracker, "gx.system.debug.watch.Tracker") {
  describeWindowConstructor(c);
}

}  // namespace gx
