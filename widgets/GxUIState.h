#pragma once
// The state base of every game screen: a transitionable state that widgets
// report their events to through getEvent. No widget exists yet, so nothing
// calls it and it does nothing here; screens override it.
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
};

}  // namespace widgets
