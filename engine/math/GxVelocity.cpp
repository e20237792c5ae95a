/*
 * Turns an angle in degrees and a speed into a pooled velocity, so 90 and 60 give about (0, 60),
 * and registers two operations by name.
 */
#include "engine/math/GxVelocity.h"

#include "engine/math/GxAngle.h"

namespace gx {

rt::Ref<GxPoint> GxVelocity::velocityFromAngle(double angle, double speed) {
  double r = GxAngle::asRadians(angle);
  return GxPoint::get(std::cos(r) * speed, std::sin(r) * speed);
}

GX_DEFINE_CLASS(GxVelocity, "gx.math.GxVelocity") {
  c.staticMethod("computeVelocity", &GxVelocity::computeVelocity)
      .staticMethod("velocityFromAngle", &GxVelocity::velocityFromAngle);
}

}  // namespace gx
