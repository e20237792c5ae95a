#pragma once
// The sub-state that shows a transition over the state that enters or
// exits: it holds one effect, chosen by the settings' type, forwards the
// state's commands to it and reports the effect's end through the effect's
// finish callback.
#include "engine/addons/transition/TransitionEffect.h"
#include "engine/core/GxSubState.h"

namespace gx {

class Transition : public GxSubState {
  GX_CLASS(Transition, GxSubState)
 public:

  rt::Ref<TransitionEffect> _effect;  // owned; null for an unknown type

  void construct(rt::Ref<TransitionData> data);

  // The effect for the settings' type, or null.
  rt::Ref<TransitionEffect> createEffect(const rt::Ref<TransitionData>& data);
  void start(int32_t status);
  void setStatus(int32_t status);
  // Kept in the effect; null without one (and nothing is stored).
  rt::Ref<rt::Function> get_finishCallback() const;
  rt::Ref<rt::Function> set_finishCallback(rt::Ref<rt::Function> callback);

  // The members (the effect among them), then the effect once more.
  void update(double elapsed) override;
  // Destroys the effect as a member and then again directly, without its
  // finish callback.
  void destroy() override;
};

}  // namespace gx
