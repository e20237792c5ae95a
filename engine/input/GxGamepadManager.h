#pragma once
// The gamepad manager (GxG.gamepads). For now only what the game loop calls (the
// input front end's operations, all doing nothing); the input issue fills
// the rest. The operations are virtual so tests can watch the loop.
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
