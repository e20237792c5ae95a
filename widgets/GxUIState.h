#pragma once
// The state base of every game screen: a transitionable state that widgets
// report their events to through getEvent. The kit's widgets call it (through
// sendEvent) while they update, so an event reaches the state inside its own
// update; it does nothing here, screens override it.
#include <string>

#include "engine/addons/transition/GxTransitionableState.h"

namespace widgets {

class GxUIState : public gx::GxTransitionableState {
  GX_CLASS(GxUIState, gx::GxTransitionableState)
 public:

  // Absent transitions take the engine's defaults.
  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr) {
    gx::GxTransitionableState::construct(std::move(transIn), std::move(transOut));
  }

  // A widget's event: its id ("click_button" and the like), the widget, the
  // event's data and the widget's own parameters (an array, or null).
  virtual void getEvent(const std::string& id, const rt::Value& sender, const rt::Value& data,
                        const rt::Value& params) {
    (void)id, (void)sender, (void)data, (void)params;
  }

  // Hands a widget event to the current state when it is a GxUIState; other
  // states (and no state) drop it.
  static void sendEvent(const std::string& id, const rt::Value& sender, const rt::Value& data,
                        const rt::Value& params);
};

}  // namespace widgets
