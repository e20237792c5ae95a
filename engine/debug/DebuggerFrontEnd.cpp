/*
 * Sets the debugger front end's starting state and registers its members with the runtime by name.
 * construct fills in the flags, the key list, the precision and the signals. After that the
 * setters only store their value, and addButton takes its full argument list without using it.
 */
#include "engine/debug/DebuggerFrontEnd.h"

#include "engine/debug/GxSystemButton.h"
#include "engine/debug/TrackerProfile.h"
#include "engine/input/GxKey.h"

namespace gx {

void DebuggerFrontEnd::construct() {
  rt::Object::construct();
  visible = false;
  // Each front end gets its own two signal objects, so both references are set once construct has
  // run and stay separate between instances.
  visibilityChanged = rt::New<GxSignal0>();
  drawDebugChanged = rt::New<GxSignal0>();
  drawDebug = false;
  toggleKeys = {GxKey::F2, GxKey::GRAVEACCENT, GxKey::BACKSLASH};
  precision = 3;
}

rt::Ref<GxSystemButton> DebuggerFrontEnd::addButton(GxHorizontalAlign alignment,
                                                    const rt::Ref<platform::BitmapData>& icon,
                                                    const rt::Ref<rt::Function>& upHandler, bool toggleMode,
                                                    bool updateOnClick) {
  (void)alignment, (void)icon, (void)upHandler, (void)toggleMode, (void)updateOnClick;
  return nullptr;
}

// Returns the value passed in, not the previous state, so the result can be used like that of an
// assignment. set_visible follows the same pattern.
bool DebuggerFrontEnd::set_drawDebug(bool value) {
  if (drawDebug != value) drawDebug = value;
  return value;
}

bool DebuggerFrontEnd::set_visible(bool value) {
  if (visible != value) visible = value;
  return value;
}

GX_DEFINE_CLASS(DebuggerFrontEnd, "gx.system.frontEnds.DebuggerFrontEnd") {
  // The two false values given for addButton repeat the header's defaults, because C++ default
  // arguments are not part of a method pointer. Change both places together.
  c.field("precision", &DebuggerFrontEnd::precision)
      .field("toggleKeys", &DebuggerFrontEnd::toggleKeys)
      .field("drawDebug", &DebuggerFrontEnd::drawDebug, &DebuggerFrontEnd::set_drawDebug)
      .field("drawDebugChanged", &DebuggerFrontEnd::drawDebugChanged)
      .field("visibilityChanged", &DebuggerFrontEnd::visibilityChanged)
      .field("visible", &DebuggerFrontEnd::visible, &DebuggerFrontEnd::set_visible)
      .method("setLayout", &DebuggerFrontEnd::setLayout)
      .method("resetLayout", &DebuggerFrontEnd::resetLayout)
      .method("addButton", &DebuggerFrontEnd::addButton, {rt::Value(), rt::Value(), rt::Value(), false, false})
      .method("track", &DebuggerFrontEnd::track)
      .method("addTrackerProfile", &DebuggerFrontEnd::addTrackerProfile)
      .method("removeButton", &DebuggerFrontEnd::removeButton)
      .method("set_drawDebug", &DebuggerFrontEnd::set_drawDebug)
      .method("set_visible", &DebuggerFrontEnd::set_visible)
      .constructor<>();
}

}  // namespace gx
