/*
 * Start-up and test reset for the debugger's classes. bootDebug asks for each class or enum
 * description once, for the effect of registering it, and resetDebug puts back the values those
 * classes share.
 */
#include "engine/debug/Boot.h"

#include "engine/debug/BitmapLogFrontEnd.h"
#include "engine/debug/ConsoleFrontEnd.h"
#include "engine/debug/DebuggerBitmaps.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/DebuggerUtil.h"
#include "engine/debug/GxDebugger.h"
#include "engine/debug/GxDebuggerLayout.h"
#include "engine/debug/GxSystemButton.h"
#include "engine/debug/LogFrontEnd.h"
#include "engine/debug/LogStyle.h"
#include "engine/debug/Tooltip.h"
#include "engine/debug/TooltipOverlay.h"
#include "engine/debug/Tracker.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/debug/WatchFrontEnd.h"
#include "engine/debug/Window.h"
#include "engine/debug/console/CompletionList.h"
#include "engine/debug/console/ConsoleUtil.h"
#include "engine/debug/console/command/CommandError.h"
#include "engine/debug/console/command/KeyIterator.h"
#include "engine/debug/interaction/Eraser.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/debug/interaction/Mover.h"
#include "engine/debug/interaction/Pointer.h"
#include "engine/debug/interaction/Tool.h"
#include "engine/debug/interaction/Transform.h"

namespace gx {

// The results are cast to void because only the call matters. Classes go through staticClass and
// enums through EnumTraits info; a new debugger class needs its own line here to be registered at
// start-up.
void bootDebug() {
  (void)ConsoleFrontEnd::staticClass();
  (void)LogFrontEnd::staticClass();
  (void)BitmapLogFrontEnd::staticClass();
  (void)WatchFrontEnd::staticClass();
  (void)DebuggerFrontEnd::staticClass();
  (void)LogStyle::staticClass();
  // Registering the class does not make the predefined styles, so they are created in a separate
  // call right after it.
  LogStyle::initStatics();
  (void)rt::EnumTraits<GxDebuggerLayout>::info();
  (void)GxDebugger::staticClass();
  (void)TrackerProfile::staticClass();
  (void)Window::staticClass();
  (void)Watch::staticClass();
  (void)Tracker::staticClass();
  (void)GxSystemButton::staticClass();
  (void)DebuggerUtil::staticClass();
  (void)Tooltip::staticClass();
  (void)TooltipOverlay::staticClass();
  (void)Tool::staticClass();
  (void)Pointer::staticClass();
  (void)Mover::staticClass();
  (void)Eraser::staticClass();
  (void)Transform::staticClass();
  (void)Interaction::staticClass();
  (void)command::Expr::staticClass();
  (void)command::Parser::staticClass();
  (void)command::Interp::staticClass();
  (void)command::KeyIterator::staticClass();
  (void)rt::EnumTraits<command::CommandError>::info();
  (void)Interp::staticClass();
  (void)ConsoleUtil::staticClass();
  (void)CompletionListEntry::staticClass();
  (void)CompletionListScrollBar::staticClass();
  (void)CompletionList::staticClass();
  // The icon and cursor classes are listed in their own function, next to the macro that defines
  // them.
  bootDebuggerBitmaps();
}

// Touches only values and does not repeat the boot. A class that gains shared state needs a line
// here, or one test's values carry over into the next.
void resetDebug() {
  LogStyle::resetStatics();
  Window::resetForTests();
  Tooltip::resetForTests();
  ConsoleUtil::resetForTests();
  CompletionListEntry::resetForTests();
}

}  // namespace gx
