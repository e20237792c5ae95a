#pragma once
// The tracker window: a watch window with nothing of its own. Nothing creates
// one, and no profile says what it would show.
#include "engine/debug/Watch.h"

namespace gx {

class Tracker : public Watch {
  GX_CLASS(Tracker, Watch)
 public:
  void construct(const std::string& title, const rt::Ref<platform::BitmapData>& icon = nullptr, double width = 0,
                 double height = 0, bool resizable = true, const rt::Ref<platform::Rectangle>& bounds = nullptr,
                 bool closable = false, bool alwaysOnTop = true) {
    Watch::construct(title, icon, width, height, resizable, bounds, closable, alwaysOnTop);
  }
};

}  // namespace gx
