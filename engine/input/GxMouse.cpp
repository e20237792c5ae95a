#include "engine/input/GxMouse.h"

#include "engine/core/GxG.h"
#include "engine/core/SignalFrontEnd.h"
#include "platform/display/DisplayObjectContainer.h"

namespace gx {

void GxMouse::construct(rt::Ref<platform::DisplayObjectContainer> cursorContainer) {
  rt::Object::construct();
  _cursorContainer = std::move(cursorContainer);
  useSystemCursor = false;
  if (GxG::signals) {
    _gameStartListener = rt::bind(this, &GxMouse::onGameStart);
    GxG::signals->postGameStart->add(_gameStartListener);
  }
}

void GxMouse::destroy() {
  if (_gameStartListener && GxG::signals) GxG::signals->postGameStart->remove(_gameStartListener);
  _gameStartListener = nullptr;
}

GX_DEFINE_CLASS(GxMouse, "gx.input.mouse.GxMouse") {
  c.implements<IGxInputManager>()
      .field("useSystemCursor", &GxMouse::useSystemCursor)
      .method("destroy", &GxMouse::destroy)
      .method("onGameStart", &GxMouse::onGameStart)
      .constructor<rt::Ref<platform::DisplayObjectContainer>>();
}

}  // namespace gx
