#include "engine/debug/Boot.h"

#include "engine/debug/BitmapLogFrontEnd.h"
#include "engine/debug/ConsoleFrontEnd.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/LogFrontEnd.h"
#include "engine/debug/WatchFrontEnd.h"

namespace gx {

void bootDebug() {
  (void)ConsoleFrontEnd::staticClass();
  (void)LogFrontEnd::staticClass();
  (void)BitmapLogFrontEnd::staticClass();
  (void)WatchFrontEnd::staticClass();
  (void)DebuggerFrontEnd::staticClass();
}

}  // namespace gx
