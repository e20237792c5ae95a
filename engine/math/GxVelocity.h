#pragma once
// Velocity integration of one axis, and velocities from angles. Speeds are
// pixels per second, accelerations pixels per second squared.
#include "engine/math/GxPoint.h"

namespace gx {

class GxVelocity : public rt::Object {
  GX_CLASS(GxVelocity, rt::Object)

  // Acceleration wins over drag; drag brings the velocity toward 0 and never
  // past it; a max of 0 means no limit. NaN counts as different from 0.
  static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed);
  // A new pooled point (cos a * speed, sin a * speed) of the angle in degrees.
  static rt::Ref<GxPoint> velocityFromAngle(double angle, double speed);
};

}  // namespace gx
