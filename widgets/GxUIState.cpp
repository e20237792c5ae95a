/*
 * Passes widget events to whichever state is current at the moment of the call, found by a cast.
 */
#include "widgets/GxUIState.h"

#include "engine/core/GxG.h"

namespace widgets {

void GxUIState::sendEvent(const std::string& id, const rt::Value& sender, const rt::Value& data,
                          const rt::Value& params) {
  // This local reference keeps the state alive until getEvent returns.
  rt::Ref<gx::GxState> state = gx::GxG::get_state();
  if (auto* ui = dynamic_cast<GxUIState*>(state.get())) ui->getEvent(id, sender, data, params);
}

GX_DEFINE_CLASS(GxUIState, "widgets.GxUIState") {
  rt::Value no;
  c.method("getEvent", &GxUIState::getEvent, {no, no, no, no})
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({no, no});
}

}  // namespace widgets
