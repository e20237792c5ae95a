#pragma once
// The registry of the debugger's tooltips: the container they are shown in
// and the list of every box made by add and not yet removed. A box made
// before init has no container: it is listed but placed nowhere.
#include <vector>

#include "engine/debug/TooltipOverlay.h"

namespace gx {

class Tooltip : public rt::Object {
  GX_CLASS(Tooltip, rt::Object)
 public:
  static void init(const rt::Ref<platform::Sprite>& container);
  static rt::Ref<TooltipOverlay> add(const rt::Ref<platform::Sprite>& target, const std::string& text);
  // Destroys and unlists the first box of the target; false when it has none.
  // The box stays in its container.
  static bool remove(const rt::Ref<platform::Sprite>& target);

  static const std::vector<rt::Ref<TooltipOverlay>>& tooltips() { return _tooltips; }
  // Test-only: no container, no boxes.
  static void resetForTests();

 private:
  static std::vector<rt::Ref<TooltipOverlay>> _tooltips;
  static rt::Ref<platform::Sprite> _container;
};

}  // namespace gx
