/*
 * Moves x and y once round a circle by turning the tween's scale into an angle. setMotion fixes
 * the centre, radius, start angle and signed sweep, and update derives the position from them
 * afresh.
 */
#include "engine/tweens/CircularMotion.h"

#include <cmath>

#include "engine/tweens/GxTweenManager.h"

namespace gx {
namespace {
constexpr double kCirclePi = 3.141592653589793;
}

rt::Ref<CircularMotion> CircularMotion::setMotion(double centerX, double centerY, double radius, double startAngle,
                                                  bool clockwise, double durationOrSpeed, bool useDuration) {
  _centerX = centerX;
  _centerY = centerY;
  _radius = radius;
  // Degrees become radians with the sign flipped, because y grows downwards: 90 gives -pi/2, whose
  // sine of -1 puts the start at the top of the circle.
  _angleStart = angle = startAngle * kCirclePi / -180;
  // The flag maps to a sign: clockwise gives 1 * 2 - 1 = 1 and a sweep of +2 pi, otherwise -1 and
  // -2 pi.
  _angleFinish = ((clockwise ? 1 : 0) * 2 - 1) * 2 * kCirclePi;
  x = _centerX + std::cos(_angleStart) * _radius;
  y = _centerY + std::sin(_angleStart) * _radius;
  // Passes the circumference as the length of the path.
  duration = durationFor(durationOrSpeed, useDuration, 2 * kCirclePi * _radius);
  start();
  return rt::Ref<CircularMotion>(this);
}

void CircularMotion::update(double elapsed) {
  rt::Ref<CircularMotion> self(this);
  Motion::update(elapsed);
  angle = _angleStart + _angleFinish * scale;
  x = _centerX + std::cos(angle) * _radius;
  y = _centerY + std::sin(angle) * _radius;
  // Comes last, so that x and y already hold the final position.
  if (finished) postUpdate();
}

double CircularMotion::get_circumference() const { return 2 * kCirclePi * _radius; }

GX_DEFINE_CLASS(CircularMotion, "gx.tweens.motion.CircularMotion") {
  c.field("angle", &CircularMotion::angle)
      .field("_centerX", &CircularMotion::_centerX)
      .field("_centerY", &CircularMotion::_centerY)
      .field("_radius", &CircularMotion::_radius)
      .field("_angleStart", &CircularMotion::_angleStart)
      .field("_angleFinish", &CircularMotion::_angleFinish)
      .property("circumference", &CircularMotion::get_circumference)
      .method("setMotion", &CircularMotion::setMotion, {0.0, 0.0, 0.0, 0.0, false, 1.0, true})
      .method("update", &CircularMotion::update)
      .method("get_circumference", &CircularMotion::get_circumference)
      .constructor<rt::Ref<TweenOptions>, rt::Ref<GxTweenManager>>();
}

}  // namespace gx
