#pragma once
// One press-and-release of a mouse button or a touch, as GxG.swipes holds it
// for the step in which the release was seen. The start point is the
// button's own press-position point (a later press moves it); the end point
// belongs to the swipe.
#include "engine/math/GxPoint.h"

namespace gx {

class GxSwipe : public rt::Object {
  GX_CLASS(GxSwipe, rt::Object)
 public:

  int32_t ID = 0;  // a touch id, or a mouse button id (-1 left, -2 middle, -3 right)
  rt::Ref<GxPoint> startPosition;
  rt::Ref<GxPoint> endPosition;
  int32_t _startTimeInTicks = 0;
  int32_t _endTimeInTicks = 0;  // GxG.game.ticks when made

  void construct(int32_t id = 0, rt::Ref<GxPoint> start = nullptr, rt::Ref<GxPoint> end = nullptr,
                 int32_t startTimeInTicks = 0);

  double get_distance() const;
  double get_angle() const;
  double get_duration() const;  // seconds
  std::string toString() const override;
};

}  // namespace gx
