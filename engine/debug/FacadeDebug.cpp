// The facade's debugger front ends live with the debugger; the facade's
// set-up at the top of the engine makes them.
#include "engine/core/GxG.h"
#include "engine/debug/BitmapLogFrontEnd.h"
#include "engine/debug/ConsoleFrontEnd.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/LogFrontEnd.h"
#include "engine/debug/WatchFrontEnd.h"

namespace gx {

rt::Ref<ConsoleFrontEnd> GxG::console;
rt::Ref<LogFrontEnd> GxG::log;
rt::Ref<BitmapLogFrontEnd> GxG::bitmapLog;
rt::Ref<WatchFrontEnd> GxG::watch;
rt::Ref<DebuggerFrontEnd> GxG::debugger;

}  // namespace gx
