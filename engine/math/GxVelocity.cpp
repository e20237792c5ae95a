#include "engine/math/GxVelocity.h"

#include "engine/math/GxAngle.h"

namespace gx {

double GxVelocity::computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
  if (acceleration != 0) {
    velocity += acceleration * elapsed;
  } else if (drag != 0) {
    double d = drag * elapsed;
    if (velocity - d > 0) velocity -= d;
    else velocity = velocity + d < 0 ? velocity + d : 0;
  }
  if (velocity != 0 && max != 0) {
    if (velocity > max) velocity = max;
    else if (velocity < -max) velocity = -max;
  }
  return velocity;
}

rt::Ref<GxPoint> GxVelocity::velocityFromAngle(double angle, double speed) {
  double r = GxAngle::asRadians(angle);
  return GxPoint::get(std::cos(r) * speed, std::sin(r) * speed);
}

GX_DEFINE_CLASS(GxVelocity, "gx.math.GxVelocity") {
  c.staticMethod("computeVelocity", &GxVelocity::computeVelocity)
      .staticMethod("velocityFromAngle", &GxVelocity::velocityFromAngle);
}

}  // namespace gx
