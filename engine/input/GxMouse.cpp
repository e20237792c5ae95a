#include "engine/input/GxMouse.h"

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "platform/display/DisplayObjectContainer.h"

namespace gx {

void GxMouse::construct(rt::Ref<platform::DisplayObjectContainer> cursorContainer) {
  rt::Object::construct();
  _cursorContainer = std::move(cursorContainer);
  useSystemCursor = false;
  // The signal holds the mouse through the listener; the mouse keeps no
  // reference back (a second binding of the method finds it for removal).
  if (GxG::signals) GxG::signals->postGameStart->add(rt::bind(this, &GxMouse::onGameStart));
}

void GxMouse::destroy() {
  if (GxG::signals) GxG::signals->postGameStart->remove(rt::bind(this, &GxMouse::onGameStart));
}

GX_DEFINE_CLASS(GxMouse, "gx.input.mouse.GxMouse") {
  c.implements<IGxInputManager>()
      .field("useSystemCursor", &GxMouse::useSystemCursor)
      .method("destroy", &GxMouse::destroy)
      .method("onGameStart", &GxMouse::onGameStart)
      .constructor<rt::Ref<platform::DisplayObjectContainer>>();
}

}  // namespace gx
