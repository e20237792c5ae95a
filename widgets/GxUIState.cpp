#include "widgets/GxUIState.h"

namespace widgets {

GX_DEFINE_CLASS(GxUIState, "widgets.GxUIState") {
  rt::Value no;
  c.method("getEvent", &GxUIState::getEvent, {no, no, no, no})
      .constructor<rt::Ref<gx::TransitionData>, rt::Ref<gx::TransitionData>>({no, no});
}

}  // namespace widgets
