#include "engine/input/GxGamepadManager.h"

namespace gx {

GX_DEFINE_CLASS(GxGamepadManager, "gx.input.gamepad.GxGamepadManager") {
  c.implements<IGxInputManager>()
      .method("destroy", &GxGamepadManager::destroy)
      .method("reset", &GxGamepadManager::reset)
      .method("update", &GxGamepadManager::update)
      .method("onFocus", &GxGamepadManager::onFocus)
      .method("onFocusLost", &GxGamepadManager::onFocusLost);
}

}  // namespace gx
