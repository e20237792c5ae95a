/*
 * Keeps one static list of tooltip boxes and the sprite that holds them. init should come before
 * add, because a box is placed in the container only at the moment it is made.
 */
#include "engine/debug/Tooltip.h"

namespace gx {

std::vector<rt::Ref<TooltipOverlay>> Tooltip::_tooltips;
rt::Ref<platform::Sprite> Tooltip::_container;

void Tooltip::init(const rt::Ref<platform::Sprite>& container) { _container = container; }

rt::Ref<TooltipOverlay> Tooltip::add(const rt::Ref<platform::Sprite>& target, const std::string& text) {
  auto tooltip = rt::New<TooltipOverlay>(target, text);
  if (_container) _container->addChild(tooltip);
  _tooltips.push_back(tooltip);
  return tooltip;
}

bool Tooltip::remove(const rt::Ref<platform::Sprite>& target) {
  for (size_t i = 0; i < _tooltips.size(); ++i) {
    // Boxes are matched by the identity of their owner. add does not look for an existing box, so
    // a target added twice needs two calls to remove.
    if (_tooltips[i]->owner != target) continue;
    // Holds the box across the erase, which drops the list's own reference before destroy is
    // called.
    rt::Ref<TooltipOverlay> found = _tooltips[i];
    _tooltips.erase(_tooltips.begin() + long(i));
    found->destroy();
    return true;
  }
  return false;
}

void Tooltip::resetForTests() {
  _tooltips.clear();
  _container = nullptr;
}

GX_DEFINE_CLASS(Tooltip, "gx.system.debug.Tooltip") {
  c.staticField("_tooltips", &Tooltip::_tooltips)
      .staticField("_container", &Tooltip::_container)
      .staticMethod("init", &Tooltip::init)
      .staticMethod("add", &Tooltip::add)
      .staticMethod("remove", &Tooltip::remove);
}

}  // namespace gx
