#include "engine/input/GxTouchManager.h"

namespace gx {

GX_DEFINE_CLASS(GxTouchManager, "gx.input.touch.GxTouchManager") {
  c.implements<IGxInputManager>()
      .method("destroy", &GxTouchManager::destroy)
      .method("reset", &GxTouchManager::reset)
      .method("update", &GxTouchManager::update)
      .method("onFocus", &GxTouchManager::onFocus)
      .method("onFocusLost", &GxTouchManager::onFocusLost);
}

}  // namespace gx
