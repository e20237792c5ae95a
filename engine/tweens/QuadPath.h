#pragma once
// Moves an object along a chain of quadratic curves: points 2k, 2k + 1 and
// 2k + 2 are the start, control and end point of curve k. `scale` is spread
// over the curves by length.
//
// Choices where the rules leave the case open (as for LinearPath): a path
// of length 0 spreads the table evenly, a curve of length 0 is taken at its
// start, a curve on one straight line is measured along the line, and the
// point is held during a start or loop delay.
#include <vector>

#include "engine/math/GxPoint.h"
#include "engine/tweens/Motion.h"

namespace gx {

class QuadPath : public Motion {
  GX_CLASS(QuadPath, Motion)
 public:

  std::vector<rt::Ref<GxPoint>> _points;
  double _distance = 0;
  int32_t _index = 0;
  int32_t _numSegs = 0;
  bool _updateCurve = true;
  std::vector<double> _curveT;  // the scale where curve k begins; 1 at the end
  std::vector<double> _curveD;  // the length of curve k
  rt::Ref<GxPoint> _a, _b, _c;

  void construct(rt::Ref<TweenOptions> options = nullptr, rt::Ref<GxTweenManager> manager = nullptr);
  rt::Ref<QuadPath> addPoint(double x = 0, double y = 0);
  rt::Ref<GxPoint> getPoint(int32_t index = 0);
  rt::Ref<QuadPath> setMotion(double durationOrSpeed, bool useDuration = true);
  void updatePath();
  double getCurveLength(const rt::Ref<GxPoint>& start, const rt::Ref<GxPoint>& control,
                        const rt::Ref<GxPoint>& finish) const;
  rt::Ref<GxTween> start() override;
  void update(double elapsed) override;
  void destroy() override;
};

}  // namespace gx
