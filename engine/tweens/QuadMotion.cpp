/*
 * Carries a point along one quadratic curve. setMotion records the three points, takes the
 * duration from a time or a speed and starts the tween; each update runs the base step first and
 * then evaluates the curve at the resulting scale.
 */
#include "engine/tweens/QuadMotion.h"

#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/QuadCurve.h"

namespace gx {

rt::Ref<QuadMotion> QuadMotion::setMotion(double fromX, double fromY, double controlX, double controlY, double toX,
                                          double toY, double durationOrSpeed, bool useDuration) {
  _controlX = controlX;
  _controlY = controlY;
  _toX = toX;
  _toY = toY;
  // x and y must hold the start before the duration is worked out, because get_distance measures
  // from the current position, not from _fromX and _fromY.
  x = _fromX = fromX;
  y = _fromY = fromY;
  duration = durationFor(durationOrSpeed, useDuration, get_distance());
  start();
  return rt::Ref<QuadMotion>(this);
}

void QuadMotion::update(double elapsed) {
  rt::Ref<QuadMotion> self(this);
  Motion::update(elapsed);
  const double t = scale, u = 1 - t;
  // At scale 0.5 the start, control and end points weigh 0.25, 0.5 and 0.25.
  x = _fromX * u * u + 2 * _controlX * u * t + _toX * t * t;
  y = _fromY * u * u + 2 * _controlY * u * t + _toY * t * t;
  if (finished) postUpdate();
}

double QuadMotion::get_distance() const { return quadCurveLength(x, y, _controlX, _controlY, _toX, _toY); }

GX_DEFINE_CLASS(QuadMotion, "gx.tweens.motion.QuadMotion") {
  c.field("_fromX", &QuadMotion::_fromX)
      .field("_fromY", &QuadMotion::_fromY)
      .field("_toX", &QuadMotion::_toX)
      .field("_toY", &QuadMotion::_toY)
      .field("_controlX", &QuadMotion::_controlX)
      .field("_controlY", &QuadMotion::_controlY)
      .property("distance", &QuadMotion::get_distance)
      .method("setMotion", &QuadMotion::setMotion, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, true})
      .method("update", &QuadMotion::update)
      .method("get_distance", &QuadMotion::get_distance)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
