/*
 * Registers the watch window by name with the constructor arguments common to the debugger's
 * windows.
 */
#include "engine/debug/Watch.h"

namespace gx {

GX_DEFINE_CLASS(Watch, "gx.system.debug.watch.Watch") {
  describeWindowConstructor(c);
}

}  // namespace gx
