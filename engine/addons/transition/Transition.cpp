/*
 * Puts a single effect into a sub-state and passes the state's commands on to it. The effect is
 * chosen once, in construct, and added as a member; later calls go straight to _effect. When
 * _effect is null, commands do nothing and no finish is reported.
 */
#include "engine/addons/transition/Transition.h"

#include "engine/addons/transition/TransitionFade.h"
#include "engine/addons/transition/TransitionTiles.h"

namespace gx {

void Transition::construct(rt::Ref<TransitionData> data) {
  GxSubState::construct(0x00000000);
  _effect = createEffect(data);
  if (_effect) {
    // The group passes the scroll factor on to its members.
    _effect->scrollFactor->set(0, 0);
    add(_effect);
  }
}

// GxTransitionableState::createTransition tests the same type names before building a Transition,
// so a new type must be added in both places.
rt::Ref<TransitionEffect> Transition::createEffect(const rt::Ref<TransitionData>& data) {
  if (!data) return nullptr;
  if (data->type == "fade") return rt::New<TransitionFade>(data);
  if (data->type == "tiles") return rt::New<TransitionTiles>(data);
  return nullptr;
}

void Transition::start(int32_t status) {
  if (_effect) _effect->start(status);
}

void Transition::setStatus(int32_t status) {
  if (_effect) _effect->setStatus(status);
}

rt::Ref<rt::Function> Transition::get_finishCallback() const { return _effect ? _effect->finishCallback : nullptr; }

rt::Ref<rt::Function> Transition::set_finishCallback(rt::Ref<rt::Function> callback) {
  // Null tells the caller that the callback was dropped and will not be called.
  if (!_effect) return nullptr;
  _effect->finishCallback = callback;
  return callback;
}

void Transition::update(double elapsed) {
  GxSubState::update(elapsed);
  // Read after the base update, so an effect cleared during it is skipped. The local reference
  // keeps the effect alive if its own update destroys this transition.
  if (rt::Ref<TransitionEffect> effect = _effect) effect->update(elapsed);
}

void Transition::destroy() {
  GxSubState::destroy();
  if (rt::Ref<TransitionEffect> effect = _effect) {
    // The callback is bound to the state that opened the transition; clearing it releases that
    // reference.
    effect->finishCallback = nullptr;
    effect->destroy();
  }
  _effect = nullptr;
}

GX_DEFINE_CLASS(Transition, "gx.addons.transition.Transition") {
  using T = Transition;
  c.field("_effect", &T::_effect)
      .property("finishCallback", &T::get_finishCallback, &T::set_finishCallback)
      .method("createEffect", &T::createEffect)
      .method("start", &T::start)
      .method("setStatus", &T::setStatus)
      .method("get_finishCallback", &T::get_finishCallback)
      .method("set_finishCallback", &T::set_finishCallback)
      .method("update", &T::update)
      .method("destroy", &T::destroy)
      .constructor<rt::Ref<TransitionData>>();
}

}  // namespace gx
