/*
 * Holds an animation's frame position and passes changes on to the controller that owns it. The
 * base neither advances with time nor copies itself, so a derived animation has to override update
 * and clone to do either.
 */
#include "engine/render/GxBaseAnimation.h"

#include "engine/render/GxAnimationController.h"

namespace gx {

void GxBaseAnimation::construct(GxAnimationController* p, std::optional<std::string> n) {
  parent = p;
  name = std::move(n);
  // Writes the field directly, so creating an animation does not move the controller's frame.
  curIndex = 0;
}

int32_t GxBaseAnimation::set_curIndex(int32_t value) {
  curIndex = value;
  // Compared by identity, not by name. After destroy the parent is null and the value is only
  // stored.
  if (parent && parent->_curAnim.get() == this) parent->set_frameIndex(value);
  return value;
}

void GxBaseAnimation::destroy() {
  parent = nullptr;
  name = std::nullopt;
}

void GxBaseAnimation::update(double) {}

rt::Ref<GxBaseAnimation> GxBaseAnimation::clone(GxAnimationController*) { return nullptr; }

GX_DEFINE_CLASS(GxBaseAnimation, "gx.animation.GxBaseAnimation") {
  c.field("parent", &GxBaseAnimation::parent)
      .field("name", &GxBaseAnimation::name)
      .field("curIndex", &GxBaseAnimation::curIndex, &GxBaseAnimation::set_curIndex)
      .method("set_curIndex", &GxBaseAnimation::set_curIndex)
      .method("destroy", &GxBaseAnimation::destroy)
      .method("update", &GxBaseAnimation::update)
      .method("clone", &GxBaseAnimation::clone)
      .implements<IGxDestroyable>()
      .constructor<GxAnimationController*, std::optional<std::string>>();
}

}  // namespace gx
