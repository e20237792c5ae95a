#pragma once
// The debugger front end (GxG.debugger). The overlay it would drive is never
// built: what it holds is `precision`, the number of decimal places of the
// engine's debug texts (the facade's set-up points GxStringUtil at it), and
// a few flags and signals that nothing else reads. The two signals are never
// dispatched, not even by the setters.
#include <vector>

#include "engine/debug/GxDebuggerLayout.h"
#include "engine/util/GxHorizontalAlign.h"
#include "engine/util/GxSignal.h"
#include "platform/bitmap/BitmapData.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxSystemButton;
class TrackerProfile;

class DebuggerFrontEnd : public rt::Object {
  GX_CLASS(DebuggerFrontEnd, rt::Object)
 public:
  int32_t precision = 3;
  // F2, GRAVEACCENT, BACKSLASH; nothing reads them.
  std::vector<int32_t> toggleKeys;
  // drawDebug and visible are written through their setters by name in
  // accessor mode; a plain write stores only.
  bool drawDebug = false;
  rt::Ref<GxSignal0> drawDebugChanged;
  rt::Ref<GxSignal0> visibilityChanged;
  bool visible = false;

  void construct();

  void setLayout(GxDebuggerLayout layout) { (void)layout; }
  void resetLayout() {}
  // No button is made: always null.
  rt::Ref<GxSystemButton> addButton(GxHorizontalAlign alignment, const rt::Ref<platform::BitmapData>& icon,
                                    const rt::Ref<rt::Function>& upHandler, bool toggleMode = false,
                                    bool updateOnClick = false);
  void track(const rt::Value& object, const std::string& windowTitle) { (void)object, (void)windowTitle; }
  void addTrackerProfile(const rt::Ref<TrackerProfile>& profile) { (void)profile; }
  void removeButton(const rt::Ref<GxSystemButton>& button, bool destroy) { (void)button, (void)destroy; }
  bool set_drawDebug(bool value);
  bool set_visible(bool value);
};

}  // namespace gx
