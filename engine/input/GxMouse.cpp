#include "engine/input/GxMouse.h"

#include "platform/display/DisplayObjectContainer.h"

namespace gx {

void GxMouse::construct(rt::Ref<platform::DisplayObjectContainer> cursorContainer) {
  rt::Object::construct();
  _cursorContainer = std::move(cursorContainer);
  useSystemCursor = false;
}

GX_DEFINE_CLASS(GxMouse, "gx.input.mouse.GxMouse") {
  c.implements<IGxInputManager>()
      .field("useSystemCursor", &GxMouse::useSystemCursor)
      .constructor<rt::Ref<platform::DisplayObjectContainer>>();
}

}  // namespace gx
