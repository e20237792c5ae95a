#pragma once
// Interpolates one number along the tween's progress and hands it to a
// function on every update, delays included.
#include "engine/tweens/GxTween.h"

namespace gx {

class NumTween : public GxTween {
  GX_CLASS(NumTween, GxTween)
 public:

  double value = 0;
  rt::Ref<rt::Function> _tweenFunction;
  double _start = 0;
  double _range = 0;

  rt::Ref<NumTween> tween(double fromValue, double toValue, double duration,
                          rt::Ref<rt::Function> tweenFunction = nullptr);
  void update(double elapsed) override;
  void destroy() override;
};

}  // namespace gx
