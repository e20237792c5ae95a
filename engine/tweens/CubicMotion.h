#pragma once
// Moves an object along a cubic curve with two control points. There is no
// speed form: the last argument is always a duration.
#include "engine/tweens/Motion.h"

namespace gx {

class CubicMotion : public Motion {
  GX_CLASS(CubicMotion, Motion)
 public:

  double _fromX = 0, _fromY = 0;
  double _toX = 0, _toY = 0;
  double _aX = 0, _aY = 0;
  double _bX = 0, _bY = 0;

  rt::Ref<CubicMotion> setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY, double toX,
                                 double toY, double duration);
  void update(double elapsed) override;
};

}  // namespace gx
