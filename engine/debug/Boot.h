#pragma once

namespace gx {

// Registers the debugger's classes by name and makes the predefined log
// styles. Idempotent.
void bootDebug();
// The debugger's class-wide state back to its start-up values (tests): the
// log styles, the window count, the tooltip registry, the console's parser
// and interpreter and the completion rows' shared bitmaps.
void resetDebug();

}  // namespace gx
