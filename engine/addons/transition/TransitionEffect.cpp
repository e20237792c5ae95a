/*
 * Carries an effect from its start to its finish callback. A derived class runs its animation
 * after start and calls delayThenFinish at the end; a timer then calls onFinish, which marks the
 * effect finished and notifies the owner.
 */
#include "engine/addons/transition/TransitionEffect.h"

#include "engine/addons/transition/TransitionPhase.h"

namespace gx {

void TransitionEffect::construct(rt::Ref<TransitionData> data) {
  _finalDelayTime = 0;
  finished = false;
  _started = false;
  _data = std::move(data);
  GxTypedSpriteGroup::construct();
}

void TransitionEffect::start(int32_t status) {
  _started = true;
  _endStatus = status == TransitionPhase::COVER ? TransitionPhase::COVERED : TransitionPhase::CLEAR;
}

void TransitionEffect::setStatus(int32_t) {}

void TransitionEffect::delayThenFinish() {
  // The delay is 0 as set in construct, yet the finish still goes through a timer and not a direct
  // call.
  rt::New<GxTimer>()->start(_finalDelayTime, rt::bind(this, &TransitionEffect::onFinish));
}

void TransitionEffect::onFinish(rt::Ref<GxTimer>) {
  finished = true;
  // The local reference keeps the function alive when the callback destroys this effect, which
  // clears the field.
  if (rt::Ref<rt::Function> callback = finishCallback) {
    rt::call(rt::Value(callback), rt::Args());
    // Cleared after the call, so a second onFinish calls nothing; a callback assigned during the
    // call is dropped as well.
    finishCallback = nullptr;
  }
}

void TransitionEffect::destroy() {
  GxTypedSpriteGroup::destroy();
  finishCallback = nullptr;
}

GX_DEFINE_CLASS(TransitionEffect, "gx.addons.transition.TransitionEffect") {
  using T = TransitionEffect;
  c.field("finishCallback", &T::finishCallback)
      .field("finished", &T::finished)
      .field("_started", &T::_started)
      .field("_endStatus", &T::_endStatus)
      .field("_finalDelayTime", &T::_finalDelayTime)
      .field("_data", &T::_data)
      .method("start", &T::start)
      .method("setStatus", &T::setStatus)
      .method("delayThenFinish", &T::delayThenFinish)
      .method("onFinish", &T::onFinish)
      .method("destroy", &T::destroy)
      .constructor<rt::Ref<TransitionData>>();
}

}  // namespace gx
