/*
 * Registers the input managers' four shared operations, so a call by name reaches the implementing
 * object's override.
 */
#include "engine/core/IGxInputManager.h"

namespace gx {

GX_DEFINE_CLASS(IGxInputManager, "gx.input.IGxInputManager") {
  c.method("reset", &IGxInputManager::reset)
      .method("update", &IGxInputManager::update)
      .method("onFocus", &IGxInputManager::onFocus)
      .method("onFocusLost", &IGxInputManager::onFocusLost);
}

}  // namespace gx
