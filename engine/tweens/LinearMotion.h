#pragma once
// Moves an object along a straight line.
#include "engine/tweens/Motion.h"

namespace gx {

class LinearMotion : public Motion {
  GX_CLASS(LinearMotion, Motion)
 public:

  double _fromX = 0, _fromY = 0;
  double _moveX = 0, _moveY = 0;
  double _distance = -1;  // -1: not measured yet

  void construct(rt::Ref<TweenOptions> options = nullptr, rt::Ref<GxTweenManager> manager = nullptr);
  rt::Ref<LinearMotion> setMotion(double fromX, double fromY, double toX, double toY, double durationOrSpeed,
                                  bool useDuration = true);
  void update(double elapsed) override;
  double get_distance();
};

}  // namespace gx
