#pragma once
// Moves an object once around a circle. Angles given in degrees count
// counter-clockwise on the screen from the positive x direction; `angle`
// itself is in radians, growing clockwise on the screen (y grows down).
#include "engine/tweens/Motion.h"

namespace gx {

class CircularMotion : public Motion {
  GX_CLASS(CircularMotion, Motion)
 public:

  double angle = 0;
  double _centerX = 0, _centerY = 0;
  double _radius = 0;
  double _angleStart = 0;
  double _angleFinish = 0;  // the signed sweep: +2 pi clockwise, -2 pi counter-clockwise

  rt::Ref<CircularMotion> setMotion(double centerX, double centerY, double radius, double angle, bool clockwise,
                                    double durationOrSpeed, bool useDuration = true);
  void update(double elapsed) override;
  double get_circumference() const;
};

}  // namespace gx
