#pragma once
// The touch manager (GxG.touches): what the game loop calls through the input
// front end, all doing nothing, since no touch input is read. The
// operations are virtual so tests can watch the loop.
#include "engine/core/IGxInputManager.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxTouchManager : public rt::Object, public IGxInputManager {
  GX_CLASS(GxTouchManager, rt::Object)
 public:

  void construct() { rt::Object::construct(); }

  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace gx
