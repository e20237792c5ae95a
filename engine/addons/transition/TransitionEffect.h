#pragma once
// The base of every transition effect: a sprite group that is started
// towards a phase, and the protocol that ends it (a short delay on the
// global timer manager, then the finish callback, once).
#include "engine/addons/transition/TransitionData.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"

namespace gx {

class TransitionEffect : public GxTypedSpriteGroup {
  GX_CLASS(TransitionEffect, GxTypedSpriteGroup)
 public:
  rt::Ref<rt::Function> finishCallback;  // called once when the effect has finished
  bool finished = false;

  void construct(rt::Ref<TransitionData> data);

  virtual void start(int32_t status);
  // Shows the CLEAR or COVERED look at once; nothing here.
  virtual void setStatus(int32_t status);
  // Safe twice; the finish callback is dropped, so a timer still running for
  // a destroyed effect calls nothing.
  void destroy() override;

 protected:
  // Starts the final delay; its timer calls onFinish.
  void delayThenFinish();

  rt::Ref<TransitionData> _data;  // shared, not owned
  bool _started = false;
  int32_t _endStatus = 0;  // COVERED after a COVER run, else CLEAR

 private:
  void onFinish(rt::Ref<GxTimer> timer);

  double _finalDelayTime = 0;  // seconds between the animation's end and the finish
};

}  // namespace gx
