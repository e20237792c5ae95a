/*
 * Moves a point along a chain of quadratic curves that share their end points. addPoint collects
 * points and marks the tables as stale; setMotion has updatePath rebuild them, takes the duration
 * from the total length and starts. Each update finds the curve that covers the current scale,
 * turns the scale into a fraction of that curve and evaluates it. The search index moves in one
 * direction only, so start sets it back to the end where the travel begins.
 */
#include "engine/tweens/QuadPath.h"

#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/QuadCurve.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Error.h"

namespace gx {

void QuadPath::construct(rt::Ref<TweenOptions> options, rt::Ref<GxTweenManager> manager) {
  Motion::construct(std::move(options), std::move(manager));
  _points.clear();
  _distance = 0;
  _index = 0;
  _numSegs = 0;
  _updateCurve = true;
  _curveT.clear();
  _curveD.clear();
}

rt::Ref<QuadPath> QuadPath::addPoint(double px, double py) {
  _updateCurve = true;
  _points.push_back(GxPoint::get(px, py));
  return rt::Ref<QuadPath>(this);
}

rt::Ref<GxPoint> QuadPath::getPoint(int32_t index) {
  if (_points.empty()) throw rt::Error("No points have been added to the path yet.");
  // Indexes past the end wrap round: with 5 points, 7 gives point 2. A negative remainder gives
  // null.
  const int64_t i = int64_t(index) % int64_t(_points.size());
  return i < 0 ? nullptr : _points[size_t(i)];
}

rt::Ref<QuadPath> QuadPath::setMotion(double durationOrSpeed, bool useDuration) {
  // Has to come first: it rejects a path with too few points, which makes the lookups below valid,
  // and it supplies _distance and _numSegs.
  updatePath();
  duration = durationFor(durationOrSpeed, useDuration, _distance);
  const rt::Ref<GxPoint>& first = backward ? _points[size_t(_numSegs) * 2] : _points[0];
  x = first->x;
  y = first->y;
  start();
  return rt::Ref<QuadPath>(this);
}

void QuadPath::updatePath() {
  const size_t count = _points.size();
  if (count < 3 || (count - 1) % 2 != 0)
    throw rt::Error("A QuadPath must have at least 3 points to operate and number of points must be a odd.");
  if (!_updateCurve) return;
  _updateCurve = false;
  _distance = 0;
  _numSegs = int32_t((count - 1) / 2);
  // Rebuilt from scratch, so a second setMotion after more points leaves no
  // stale entries.
  _curveD.assign(size_t(_numSegs), 0.0);
  _curveT.assign(size_t(_numSegs), 0.0);
  for (size_t k = 0; k < size_t(_numSegs); ++k) {
    _curveD[k] = getCurveLength(_points[2 * k], _points[2 * k + 1], _points[2 * k + 2]);
    _distance += _curveD[k];
  }
  // Running sums turn lengths into scale limits: curves of length 1 and 3 give 0.25 and 1, and the
  // 0 put in front makes the table 0, 0.25, 1.
  double sum = 0;
  for (size_t k = 0; k < size_t(_numSegs); ++k) {
    sum += _curveD[k];
    _curveT[k] = _distance > 0 ? sum / _distance : double(k + 1) / double(_numSegs);
  }
  // Rounding in the sums could miss 1 by a little; the exact value lets the last curve end
  // precisely at scale 1.
  _curveT[size_t(_numSegs) - 1] = 1;
  _curveT.insert(_curveT.begin(), 0.0);
}

double QuadPath::getCurveLength(const rt::Ref<GxPoint>& s, const rt::Ref<GxPoint>& c,
                                const rt::Ref<GxPoint>& f) const {
  return quadCurveLength(s->x, s->y, c->x, c->y, f->x, f->y);
}

rt::Ref<GxTween> QuadPath::start() {
  _index = backward ? (_numSegs > 0 ? _numSegs - 1 : 0) : 0;
  return Motion::start();
}

void QuadPath::update(double elapsed) {
  rt::Ref<QuadPath> self(this);
  Motion::update(elapsed);
  // Also ends the step when the base update led to destroy, which empties _points.
  if (_points.empty() || _numSegs < 1 || _curveT.size() != size_t(_numSegs) + 1) return;
  // A forward path goes on updating through its delays (its scale then lies
  // at the start of the travel); a backward one holds its point, since its
  // one-way search could be left at the far end by the scale a delay keeps.
  if (backward && _secondsSinceStart < delayInForce()) return;
  const double s = scale;
  // The loops can pass several curves in one long step. With the table 0, 0.25, 1, a forward scale
  // of 0.4 selects curve 1 and the fraction 0.15 / 0.75 = 0.2.
  if (!backward) {
    while (_index < _numSegs - 1 && s > _curveT[size_t(_index) + 1]) ++_index;
  } else {
    while (_index > 0 && s < _curveT[size_t(_index)]) --_index;
  }
  const size_t k = size_t(_index);
  double f;
  if (!backward) {
    const double span = _curveT[k + 1] - _curveT[k];
    f = span != 0 ? (s - _curveT[k]) / span : 0;
    _a = _points[2 * k];
    _c = _points[2 * k + 2];
  } else {
    // Backward, the curve's ends are swapped and the span is negative: scale 0.4 on that same
    // curve gives (0.4 - 1) / -0.75 = 0.8.
    const double span = _curveT[k] - _curveT[k + 1];
    f = span != 0 ? (s - _curveT[k + 1]) / span : 0;
    _a = _points[2 * k + 2];
    _c = _points[2 * k];
  }
  _b = _points[2 * k + 1];
  const double g = 1 - f;
  x = _a->x * g * g + 2 * _b->x * g * f + _c->x * f * f;
  y = _a->y * g * g + 2 * _b->y * g * f + _c->y * f * f;
  postUpdate();
}

void QuadPath::destroy() {
  Motion::destroy();
  for (const rt::Ref<GxPoint>& p : _points) GxDestroyUtil::put(p);
  _points.clear();
  _a = GxDestroyUtil::put(_a);
  _b = GxDestroyUtil::put(_b);
  _c = GxDestroyUtil::put(_c);
}

GX_DEFINE_CLASS(QuadPath, "gx.tweens.motion.QuadPath") {
  c.field("_points", &QuadPath::_points)
      .field("_distance", &QuadPath::_distance)
      .field("_index", &QuadPath::_index)
      .field("_numSegs", &QuadPath::_numSegs)
      .field("_updateCurve", &QuadPath::_updateCurve)
      .field("_curveT", &QuadPath::_curveT)
      .field("_curveD", &QuadPath::_curveD)
      .field("_a", &QuadPath::_a)
      .field("_b", &QuadPath::_b)
      .field("_c", &QuadPath::_c)
      .method("addPoint", &QuadPath::addPoint, {0.0, 0.0})
      .method("getPoint", &QuadPath::getPoint, {0})
      .method("setMotion", &QuadPath::setMotion, {1.0, true})
      .method("updatePath", &QuadPath::updatePath)
      .method("getCurveLength", &QuadPath::getCurveLength)
      .method("start", &QuadPath::start)
      .method("update", &QuadPath::update)
      .method("destroy", &QuadPath::destroy)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
