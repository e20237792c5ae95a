/*
 * Answers how many touch points the system offers by asking the backend of the running
 * application, and registers the touch classes by name.
 */
#include "platform/display/Multitouch.h"

#include "platform/display/Lib.h"

namespace platform {

const char* const MultitouchInputMode::NONE = "none";
const char* const MultitouchInputMode::TOUCH_POINT = "touchPoint";

// Without an application there is no backend to ask, so the answer is 0, the same as for no touch
// device.
int32_t Multitouch::get_maxTouchPoints() {
  const rt::Ref<Application>& app = Lib::get_application();
  return app && app->backend().hasTouchDevice() ? kMaxTouchPoints : 0;
}

GX_DEFINE_CLASS(MultitouchInputMode, "stagekit.ui.MultitouchInputMode") {
  c.staticGetter("NONE", [] { return std::string(MultitouchInputMode::NONE); })
      .staticGetter("TOUCH_POINT", [] { return std::string(MultitouchInputMode::TOUCH_POINT); });
}

GX_DEFINE_CLASS(Multitouch, "stagekit.ui.Multitouch") {
  c.staticGetter("maxTouchPoints", [] { return Multitouch::get_maxTouchPoints(); })
      .staticField("inputMode", &Multitouch::inputMode);
}

}  // namespace platform
