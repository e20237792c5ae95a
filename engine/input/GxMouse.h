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

  // The cursor is drawn inside the given container.
  void construct(rt::Ref<platform::DisplayObjectContainer> cursorContainer = nullptr);

  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}

 private:
  rt::Ref<platform::DisplayObjectContainer> _cursorContainer;
};

}  // namespace gx
