#pragma once
// The gamepad manager (GxG.gamepads): what the game loop calls through the input
// front end, all doing nothing, since no gamepad input is read. The
// operations are virtual so tests can watch the loop.
#include "engine/core/IGxInputManager.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxGamepadManager : public rt::Object, public IGxInputManager {
  GX_CLASS(GxGamepadManager, rt::Object)
 public:

  void construct() { rt::Object::construct(); }

  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace gx
