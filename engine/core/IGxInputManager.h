#pragma once
// What every input manager (keyboard, mouse, touch, gamepads, actions) meets:
// the input front end updates them once per step, resets them when the scene
// changes and passes focus changes on.
#include "engine/util/IGxDestroyable.h"

namespace gx {

class IGxInputManager : public IGxDestroyable {
  GX_INTERFACE(IGxInputManager, IGxDestroyable)
 public:
  virtual void reset() = 0;
  virtual void update() = 0;
  virtual void onFocus() = 0;
  virtual void onFocusLost() = 0;
};

}  // namespace gx
