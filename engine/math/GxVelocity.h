#pragma once
// Velocity integration of one axis, and velocities from angles. Speeds are
// pixels per second, accelerations pixels per second squared.
#include "engine/math/GxPoint.h"

namespace gx {

class GxSprite;

class GxVelocity : public rt::Object {
  GX_CLASS(GxVelocity, rt::Object)
 public:
  // Acceleration wins over drag; drag brings the velocity toward 0 and never
  // past it; a max of 0 means no limit. NaN counts as different from 0.
  // Inline: every moving object's update takes it three times, mostly with
  // neither acceleration nor drag.
  static double computeVelocity(double velocity, double acceleration, double drag, double max, double elapsed) {
    if (acceleration != 0) {
      velocity += acceleration * elapsed;
    } else if (drag != 0) {
      const double d = drag * elapsed;
      if (velocity - d > 0) velocity -= d;
      else velocity = velocity + d < 0 ? velocity + d : 0;
    }
    if (velocity != 0 && max != 0) {
      if (velocity > max) velocity = max;
      else if (velocity < -max) velocity = -max;
    }
    return velocity;
  }
  // A new pooled point (cos a * speed, sin a * speed) of the angle in degrees.
  static rt::Ref<GxPoint> velocityFromAngle(double angle, double speed);
  // The same for the angle of the sprite's facing bits.
  static rt::Ref<GxPoint> velocityFromFacing(const rt::Ref<GxSprite>& sprite, double speed);

  // The source's velocity aimed from its pivot at the destination's pivot
  // (or the point) at speed; with maxTime (milliseconds) > 0 the speed is
  // chosen so that it arrives in about that time. A weak target is released.
  static void moveTowardsObject(const rt::Ref<GxSprite>& source, const rt::Ref<GxSprite>& dest, double speed = 60,
                                int32_t maxTime = 0);
  static void moveTowardsPoint(const rt::Ref<GxSprite>& source, const rt::Ref<GxPoint>& target, double speed = 60,
                               int32_t maxTime = 0);
  // Aimed from the source's screen position at the mouse; the arrival speed
  // uses the distance from its pivot to the mouse's screen position.
  static void moveTowardsMouse(const rt::Ref<GxSprite>& source, double speed = 60, int32_t maxTime = 0);
  // Acceleration along the angle (radians), maxVelocity from the maximum
  // speed; the velocity is reset first unless told otherwise.
  static void accelerateFromAngle(const rt::Ref<GxSprite>& source, double radians, double acceleration,
                                  double maxSpeed, bool resetVelocity = true);
  // accelerateFromAngle toward the destination's pivot (or the point), always
  // from rest. A weak target is released.
  static void accelerateTowardsObject(const rt::Ref<GxSprite>& source, const rt::Ref<GxSprite>& dest,
                                      double acceleration, double maxSpeed);
  static void accelerateTowardsPoint(const rt::Ref<GxSprite>& source, const rt::Ref<GxPoint>& target,
                                     double acceleration, double maxSpeed);
  static void accelerateTowardsMouse(const rt::Ref<GxSprite>& source, double acceleration, double maxSpeed);
};

}  // namespace gx
