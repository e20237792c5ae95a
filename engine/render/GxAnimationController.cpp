#include "engine/render/GxAnimationController.h"

#include "engine/graphics/frames/GxFramesCollection.h"
#include "engine/render/GxSprite.h"

namespace gx {

void GxAnimationController::construct(GxSprite* sprite) {
  rt::Object::construct();
  _sprite = sprite;
  frameIndex = -1;
  _animations = rt::New<rt::StringMap>();
}

int32_t GxAnimationController::set_frameIndex(int32_t value) {
  if (_sprite && _sprite->frames && _sprite->numFrames > 0) {
    value = value % _sprite->numFrames;
    const auto& list = _sprite->frames->frames;
    _sprite->set_frame(value >= 0 && size_t(value) < list.size() ? list[size_t(value)] : nullptr);
    frameIndex = value;
    fireCallback();
  }
  return frameIndex;
}

void GxAnimationController::update(double) {}

void GxAnimationController::play(std::optional<std::string>, bool, bool, int32_t) {}

GxAnimationController* GxAnimationController::copyFrom(const rt::Ref<GxAnimationController>& controller) {
  destroyAnimations();
  if (controller) set_frameIndex(controller->frameIndex);
  return this;
}

void GxAnimationController::fireCallback() {
  if (!callback) return;
  rt::Value args[] = {rt::Value(), rt::Value(frameIndex), rt::Value(frameIndex)};
  rt::call(rt::Value(callback), args);
}

void GxAnimationController::clearAnimations() {
  _animations = rt::New<rt::StringMap>();
  _curAnim = nullptr;
}

void GxAnimationController::clearPrerotated() { _prerotated = nullptr; }

void GxAnimationController::destroyAnimations() {
  clearAnimations();
  clearPrerotated();
}

void GxAnimationController::destroy() {
  clearAnimations();
  clearPrerotated();
  _animations = nullptr;
  callback = nullptr;
  _sprite = nullptr;
}

rt::Ref<GxSprite> GxAnimationController::get_sprite() const { return rt::Ref<GxSprite>(_sprite); }

GX_DEFINE_CLASS(GxAnimationController, "gx.animation.GxAnimationController") {
  c.implements<IGxDestroyable>()
      .property("curAnim", &GxAnimationController::get_curAnim)
      .field("frameIndex", &GxAnimationController::frameIndex, &GxAnimationController::set_frameIndex)
      .field("callback", &GxAnimationController::callback)
      .unlisted()
      .field("finishCallback", &GxAnimationController::finishCallback)
      .unlisted()
      .property("_sprite", &GxAnimationController::get_sprite)
      .field("_curAnim", &GxAnimationController::_curAnim)
      .field("_animations", &GxAnimationController::_animations)
      .field("_prerotated", &GxAnimationController::_prerotated)
      .method("set_frameIndex", &GxAnimationController::set_frameIndex)
      .method("get_curAnim", &GxAnimationController::get_curAnim)
      .method("update", &GxAnimationController::update)
      .method("play", &GxAnimationController::play, {rt::Value(), false, false, 0})
      .method("copyFrom", &GxAnimationController::copyFrom)
      .method("fireCallback", &GxAnimationController::fireCallback)
      .method("clearAnimations", &GxAnimationController::clearAnimations)
      .method("clearPrerotated", &GxAnimationController::clearPrerotated)
      .method("destroyAnimations", &GxAnimationController::destroyAnimations)
      .method("destroy", &GxAnimationController::destroy);
}

}  // namespace gx

