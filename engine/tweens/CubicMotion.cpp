/*
 * Moves x and y along a cubic Bezier curve from the start to the end point, bent by the control
 * points a and b. setMotion stores the four points and starts the tween; update evaluates the
 * curve at the tween's scale.
 */
#include "engine/tweens/CubicMotion.h"

#include "engine/tweens/GxTweenManager.h"

namespace gx {

rt::Ref<CubicMotion> CubicMotion::setMotion(double fromX, double fromY, double aX, double aY, double bX, double bY,
                                            double toX, double toY, double d) {
  _aX = aX;
  _aY = aY;
  _bX = bX;
  _bY = bY;
  _toX = toX;
  _toY = toY;
  x = _fromX = fromX;
  y = _fromY = fromY;
  duration = d;
  start();
  return rt::Ref<CubicMotion>(this);
}

void CubicMotion::update(double elapsed) {
  rt::Ref<CubicMotion> self(this);
  Motion::update(elapsed);
  const double t = scale;
  // The curve in powers of t: at 0 only _fromX is left, at 1 the terms add up to _toX. With from
  // 0, a 0, b 100 and to 100, t = 0.5 gives -25 + 75 + 0 + 0 = 50.
  x = t * t * t * (3 * (_aX - _bX) + _toX - _fromX) + 3 * t * t * (_fromX - 2 * _aX + _bX) + 3 * t * (_aX - _fromX) +
      _fromX;
  y = t * t * t * (3 * (_aY - _bY) + _toY - _fromY) + 3 * t * t * (_fromY - 2 * _aY + _bY) + 3 * t * (_aY - _fromY) +
      _fromY;
  // Runs after both coordinates are set, so it sees the end point.
  if (finished) postUpdate();
}

GX_DEFINE_CLASS(CubicMotion, "gx.tweens.motion.CubicMotion") {
  c.field("_fromX", &CubicMotion::_fromX)
      .field("_fromY", &CubicMotion::_fromY)
      .field("_toX", &CubicMotion::_toX)
      .field("_toY", &CubicMotion::_toY)
      .field("_aX", &CubicMotion::_aX)
      .field("_aY", &CubicMotion::_aY)
      .field("_bX", &CubicMotion::_bX)
      .field("_bY", &CubicMotion::_bY)
      .method("setMotion", &CubicMotion::setMotion, {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0})
      .method("update", &CubicMotion::update)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
