#pragma once
// The watch window: a plain debugger window with nothing of its own. Nothing
// creates one; Tracker derives from it.
#include "engine/debug/Window.h"

namespace gx {

class Watch : public Window {
  GX_CLASS(Watch, Window)
 public:
  void construct(const std::string& title, const rt::Ref<platform::BitmapData>& icon = nullptr, double width = 0,
                 double height = 0, bool resizable = true, const rt::Ref<platform::Rectangle>& bounds = nullptr,
                 bool closable = false, bool alwaysOnTop = true) {
    Window::construct(title, icon, width, height, resizable, bounds, closable, alwaysOnTop);
  }
};

}  // namespace gx
