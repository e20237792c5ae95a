#pragma once
// Moves an object along the straight segments between a list of points.
// `scale` is spread over the segments by length.
//
// Choices where the rules leave the case open:
// - the segment search is bounded by the table built by setMotion, so
//   points added later wait for the next setMotion;
// - a path of length 0 spreads the table evenly, and a segment of length 0
//   is taken at its start: no fraction divides 0 by 0;
// - during a start or loop delay the point is held where it is (the travel's
//   first point before the first run) and the search does not move.
#include <vector>

#include "engine/math/GxPoint.h"
#include "engine/tweens/Motion.h"

namespace gx {

class LinearPath : public Motion {
  GX_CLASS(LinearPath, Motion)
 public:

  double distance = 0;
  std::vector<rt::Ref<GxPoint>> points;
  std::vector<double> _pointD;  // length from the first point to point i
  std::vector<double> _pointT;  // the scale at point i
  int32_t _index = 0;
  rt::Ref<GxPoint> _last;
  rt::Ref<GxPoint> _prevPoint;
  rt::Ref<GxPoint> _nextPoint;

  void construct(rt::Ref<TweenOptions> options = nullptr, rt::Ref<GxTweenManager> manager = nullptr);
  rt::Ref<LinearPath> addPoint(double x = 0, double y = 0);
  rt::Ref<GxPoint> getPoint(int32_t index = 0);
  rt::Ref<LinearPath> setMotion(double durationOrSpeed, bool useDuration = true);
  void updatePath();
  rt::Ref<GxTween> start() override;
  void update(double elapsed) override;
  void destroy() override;
};

}  // namespace gx
