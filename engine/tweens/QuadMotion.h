#pragma once
// Moves an object along a quadratic curve with one control point.
#include "engine/tweens/Motion.h"

namespace gx {

class QuadMotion : public Motion {
  GX_CLASS(QuadMotion, Motion)
 public:

  double _fromX = 0, _fromY = 0;
  double _toX = 0, _toY = 0;
  double _controlX = 0, _controlY = 0;

  rt::Ref<QuadMotion> setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                                double toY, double durationOrSpeed, bool useDuration = true);
  void update(double elapsed) override;
  // The length of the curve from the current point through the control
  // point to the end (the whole curve until the first update).
  double get_distance() const;
};

}  // namespace gx
