/*
 * Moves a number between two ends: tween stores the start and the signed difference, and each
 * update runs the base step first, then derives value from scale and passes it to the function, if
 * there is one.
 */
#include "engine/tweens/NumTween.h"

#include "engine/tweens/GxTweenManager.h"

namespace gx {

rt::Ref<NumTween> NumTween::tween(double fromValue, double toValue, double d, rt::Ref<rt::Function> tweenFunction) {
  value = fromValue;
  _start = fromValue;
  _range = toValue - fromValue;
  duration = d;
  _tweenFunction = std::move(tweenFunction);
  start();
  return rt::Ref<NumTween>(this);
}

void NumTween::update(double elapsed) {
  GxTween::update(elapsed);
  value = _start + _range * scale;
  if (_tweenFunction) {
    // The local reference keeps the function alive should it destroy this tween, and so clear
    // _tweenFunction, during the call.
    rt::Ref<rt::Function> f = _tweenFunction;
    rt::call(rt::Value(f), {rt::Value(value)});
  }
}

void NumTween::destroy() {
  GxTween::destroy();
  _tweenFunction = nullptr;
}

GX_DEFINE_CLASS(NumTween, "gx.tweens.misc.NumTween") {
  c.field("value", &NumTween::value)
      .field("_tweenFunction", &NumTween::_tweenFunction)
      .field("_start", &NumTween::_start)
      .field("_range", &NumTween::_range)
      .method("tween", &NumTween::tween)
      .method("update", &NumTween::update)
      .method("destroy", &NumTween::destroy)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
