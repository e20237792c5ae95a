#pragma once
// The mouse manager (GxG.mouse). For now only what the engine core reads of
// it: whether the system cursor is used. The input issue fills the rest.
#include "engine/core/IGxInputManager.h"
#include "runtime/ClassBuilder.h"

namespace platform {
class DisplayObjectContainer;
}

namespace gx {

class GxMouse : public rt::Object, public IGxInputManager {
  GX_CLASS(GxMouse, rt::Object)

  // False: the engine draws its own cursor and keeps the system one hidden.
  bool useSystemCursor = false;

  // The cursor is drawn inside the given container; listens to
  // GxG.signals.postGameStart.
  void construct(rt::Ref<platform::DisplayObjectContainer> cursorContainer = nullptr);

  // Removes its postGameStart listener (the stage listeners and the cursor
  // come with the input issue).
  void destroy() override;
  // Applies the cursor's visibility once more when the game starts.
  virtual void onGameStart() {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}

 private:
  rt::Ref<platform::DisplayObjectContainer> _cursorContainer;
};

}  // namespace gx
