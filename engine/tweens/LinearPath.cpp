/*
 * Moves a point along a chain of straight segments. addPoint() gathers the running lengths,
 * setMotion() turns them into a table of scales through updatePath(), and update() searches that
 * table for the current segment and interpolates within it. The search goes one way only, so
 * start() has to put _index back at the proper end.
 */
#include "engine/tweens/LinearPath.h"

#include <cmath>

#include "engine/tweens/GxTweenManager.h"
#include "engine/util/GxDestroyUtil.h"
#include "runtime/Error.h"

namespace gx {

void LinearPath::construct(rt::Ref<TweenOptions> options, rt::Ref<GxTweenManager> manager) {
  Motion::construct(std::move(options), std::move(manager));
  distance = 0;
  points.clear();
  _pointD.assign(1, 0.0);
  _pointT.assign(1, 0.0);
  _index = 0;
}

rt::Ref<LinearPath> LinearPath::addPoint(double px, double py) {
  if (_last) {
    distance += std::sqrt((px - _last->x) * (px - _last->x) + (py - _last->y) * (py - _last->y));
    // The slot for the first point exists from construct(). The points (0, 0), (30, 40), (30, 140)
    // give the lengths 0, 50, 150.
    if (_pointD.size() <= points.size()) _pointD.resize(points.size() + 1, 0.0);
    _pointD[points.size()] = distance;
  }
  _last = GxPoint::get(px, py);
  points.push_back(_last);
  return rt::Ref<LinearPath>(this);
}

rt::Ref<GxPoint> LinearPath::getPoint(int32_t index) {
  if (points.empty()) throw rt::Error("No points have been added to the path yet.");
  // The index wraps: with 3 points, 4 gives point 1. A negative remainder gives null, so -1 is
  // null while -3 is point 0.
  const int64_t i = int64_t(index) % int64_t(points.size());
  return i < 0 ? nullptr : points[size_t(i)];
}

rt::Ref<LinearPath> LinearPath::setMotion(double durationOrSpeed, bool useDuration) {
  // Has to come first, since the choice of the first point and start() both read the size of
  // _pointT.
  updatePath();
  duration = durationFor(durationOrSpeed, useDuration, distance);
  // Until the first run leaves its delay the object stays on the travel's
  // first point.
  const rt::Ref<GxPoint>& first = backward ? points[_pointT.size() - 1] : points[0];
  x = first->x;
  y = first->y;
  start();
  return rt::Ref<LinearPath>(this);
}

void LinearPath::updatePath() {
  if (points.size() < 2) throw rt::Error("A LinearPath must have at least 2 points to operate.");
  // addPoint() lengthens only _pointD, so equal sizes mean the table is up to date.
  if (_pointT.size() == _pointD.size()) return;
  const size_t n = _pointD.size();
  _pointT.assign(n, 0.0);
  for (size_t i = 0; i < n; ++i) _pointT[i] = distance > 0 ? _pointD[i] / distance : double(i) / double(n - 1);
}

rt::Ref<GxTween> LinearPath::start() {
  const int32_t count = int32_t(_pointT.size());
  _index = backward ? count - 1 : 0;
  return Motion::start();
}

void LinearPath::update(double elapsed) {
  rt::Ref<LinearPath> self(this);
  Motion::update(elapsed);
  const int32_t count = int32_t(_pointT.size());
  if (points.empty() || count < 2 || size_t(count) > points.size()) return;
  // A forward path goes on updating through its delays (its scale then lies
  // at the start of the travel); a backward one holds its point, since its
  // one-way search could be left at the far end by the scale a delay keeps.
  if (backward && _secondsSinceStart < delayInForce()) return;
  const double s = scale;
  if (!backward) {
    if (_index < count - 1) {
      while (s > _pointT[size_t(_index) + 1]) {
        if (++_index == count - 1) {
          // The last point begins no segment, so the index stays on the last segment and a scale
          // above 1 runs on along its line.
          _index = count - 2;
          break;
        }
      }
    }
  } else if (_index > 0) {
    while (s < _pointT[size_t(_index) - 1]) {
      if (--_index == 0) {
        _index = 1;
        break;
      }
    }
  }
  const size_t i = size_t(_index);
  const size_t j = backward ? i - 1 : i + 1;
  const double span = _pointT[j] - _pointT[i];
  // With the table 0, 1/3, 1 and s = 0.5, forward takes segment 1 to 2 with f = 0.25, and backward
  // 2 to 1 with f = 0.75: the same point.
  const double f = span != 0 ? (s - _pointT[i]) / span : 0;
  _prevPoint = points[i];
  _nextPoint = points[j];
  x = _prevPoint->x + (_nextPoint->x - _prevPoint->x) * f;
  y = _prevPoint->y + (_nextPoint->y - _prevPoint->y) * f;
  postUpdate();
}

// The base goes first and lets go of the object; then the points are put back and the references
// to them dropped.
void LinearPath::destroy() {
  Motion::destroy();
  for (const rt::Ref<GxPoint>& p : points) GxDestroyUtil::put(p);
  points.clear();
  _last = GxDestroyUtil::put(_last);
  _prevPoint = GxDestroyUtil::put(_prevPoint);
  _nextPoint = GxDestroyUtil::put(_nextPoint);
}

GX_DEFINE_CLASS(LinearPath, "gx.tweens.motion.LinearPath") {
  c.field("distance", &LinearPath::distance)
      .field("points", &LinearPath::points)
      .field("_pointD", &LinearPath::_pointD)
      .field("_pointT", &LinearPath::_pointT)
      .field("_index", &LinearPath::_index)
      .field("_last", &LinearPath::_last)
      .field("_prevPoint", &LinearPath::_prevPoint)
      .field("_nextPoint", &LinearPath::_nextPoint)
      .method("addPoint", &LinearPath::addPoint, {0.0, 0.0})
      .method("getPoint", &LinearPath::getPoint, {0})
      .method("setMotion", &LinearPath::setMotion, {1.0, true})
      .method("updatePath", &LinearPath::updatePath)
      .method("start", &LinearPath::start)
      .method("update", &LinearPath::update)
      .method("destroy", &LinearPath::destroy)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
