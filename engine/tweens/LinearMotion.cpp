/*
 * Computes a point on a straight line as the start plus the whole offset times scale. setMotion()
 * fixes the line, derives the duration and starts the tween; update() then moves the point and
 * decides when the end is reached.
 */
#include "engine/tweens/LinearMotion.h"

#include <cmath>

#include "engine/tweens/GxTweenManager.h"

namespace gx {

void LinearMotion::construct(rt::Ref<TweenOptions> options, rt::Ref<GxTweenManager> manager) {
  _distance = -1;
  Motion::construct(std::move(options), std::move(manager));
}

rt::Ref<LinearMotion> LinearMotion::setMotion(double fromX, double fromY, double toX, double toY,
                                              double durationOrSpeed, bool useDuration) {
  x = _fromX = fromX;
  y = _fromY = fromY;
  _moveX = toX - fromX;
  _moveY = toY - fromY;
  // Drops the cached length, or get_distance() would return that of the previous line. From (10,
  // 20) to (40, 60) it measures 50.
  _distance = -1;
  duration = durationFor(durationOrSpeed, useDuration, get_distance());
  start();
  return rt::Ref<LinearMotion>(this);
}

void LinearMotion::update(double elapsed) {
  rt::Ref<LinearMotion> self(this);
  Motion::update(elapsed);
  x = _fromX + _moveX * scale;
  y = _fromY + _moveY * scale;
  // Reaching the end point is not enough: an easing curve may touch it early, so the time must
  // have run out too.
  if (x == _fromX + _moveX && y == _fromY + _moveY && active && _secondsSinceStart >= duration) finished = true;
  // Motion::update() handed over the point before it was recomputed, so the end point is handed
  // over here.
  if (finished) postUpdate();
}

double LinearMotion::get_distance() {
  if (_distance >= 0) return _distance;
  _distance = std::sqrt(_moveX * _moveX + _moveY * _moveY);
  return _distance;
}

GX_DEFINE_CLASS(LinearMotion, "gx.tweens.motion.LinearMotion") {
  c.field("_fromX", &LinearMotion::_fromX)
      .field("_fromY", &LinearMotion::_fromY)
      .field("_moveX", &LinearMotion::_moveX)
      .field("_moveY", &LinearMotion::_moveY)
      .field("_distance", &LinearMotion::_distance)
      .property("distance", &LinearMotion::get_distance)
      .method("setMotion", &LinearMotion::setMotion, {0.0, 0.0, 0.0, 0.0, 1.0, true})
      .method("update", &LinearMotion::update)
      .method("get_distance", &LinearMotion::get_distance)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
