#include "engine/input/GxKeyboard.h"

namespace gx {

GX_DEFINE_CLASS(GxKeyboard, "gx.input.keyboard.GxKeyboard") {
  c.implements<IGxInputManager>()
      .method("destroy", &GxKeyboard::destroy)
      .method("reset", &GxKeyboard::reset)
      .method("update", &GxKeyboard::update)
      .method("onFocus", &GxKeyboard::onFocus)
      .method("onFocusLost", &GxKeyboard::onFocusLost);
}

}  // namespace gx
