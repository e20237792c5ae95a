// The maths functions over sprites: distances, angles and velocities between
// pivot points (x + origin.x, y + origin.y).
#include "engine/render/SpriteMath.h"

#include <cmath>

#include "engine/math/ByName.h"
#include "engine/math/GxAngle.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxVelocity.h"
#include "engine/render/GxSprite.h"

namespace gx {

namespace {
// Sprites and points are required; a missing one (by name) raises.
template <class... T>
void require(const rt::Ref<T>&... objects) {
  // The fold is true only when every handle is set, so callers run this before their first
  // dereference.
  if (!(bool(objects) && ...)) throw rt::Error(byname::kNullObjectReference);
}
// A sprite at x 100 with origin.x 16 pivots at 116; offset, scale and angle play no part.
double pivotX(const GxSprite& s) { return s.x + s.origin->x; }
double pivotY(const GxSprite& s) { return s.y + s.origin->y; }
double squared(double dx, double dy) { return dx * dx + dy * dy; }
// Compares squares, which saves the root. For a gap of (3, 4) and distance 5, 25 against 25 passes
// only with includeEqual.
bool within(double squaredDistance, double distance, bool includeEqual) {
  double limit = distance * distance;
  return includeEqual ? squaredDistance <= limit : squaredDistance < limit;
}
// The speed that covers the distance in maxTime milliseconds, truncated.
double arrivalSpeed(double distance, int32_t maxTime) {
  // The distance loses its fraction before the division and the quotient after it: 100.9 over 300
  // ms gives 100 / 0.3 = 333.33, so 333. Callers come here only with maxTime above zero, which
  // keeps the divisor positive.
  return rt::toInt32(rt::toInt32(distance) / (maxTime / 1000.0));
}
void aim(GxSprite& source, double radians, double speed) {
  source.velocity->set(std::cos(radians) * speed, std::sin(radians) * speed);
}
}  // namespace

int32_t GxMath::distanceBetween(const rt::Ref<GxSprite>& a, const rt::Ref<GxSprite>& b) {
  require(a, b);
  // The fraction is dropped, so pivots (2, 2) apart measure 2, not 2.83.
  return rt::toInt32(vectorLength(pivotX(*a) - pivotX(*b), pivotY(*a) - pivotY(*b)));
}

bool GxMath::isDistanceWithin(const rt::Ref<GxSprite>& a, const rt::Ref<GxSprite>& b, double distance,
                              bool includeEqual) {
  require(a, b);
  // Uses the untruncated gap, so it can disagree with distanceBetween: pivots (2, 2) apart are not
  // within 2, since 8 > 4, although distanceBetween answers 2.
  return within(squared(pivotX(*a) - pivotX(*b), pivotY(*a) - pivotY(*b)), distance, includeEqual);
}

int32_t GxMath::distanceToPoint(const rt::Ref<GxSprite>& s, const rt::Ref<GxPoint>& target) {
  require(s, target);
  // The length is taken before putWeak, because a weak point goes back to the pool there and its
  // coordinates may then be reused.
  double d = vectorLength(pivotX(*s) - target->x, pivotY(*s) - target->y);
  target->putWeak();
  return rt::toInt32(d);
}

bool GxMath::isDistanceToPointWithin(const rt::Ref<GxSprite>& s, const rt::Ref<GxPoint>& target, double distance,
                                     bool includeEqual) {
  require(s, target);
  double d2 = squared(pivotX(*s) - target->x, pivotY(*s) - target->y);
  target->putWeak();
  return within(d2, distance, includeEqual);
}

double GxAngle::angleBetween(const rt::Ref<GxSprite>& a, const rt::Ref<GxSprite>& b, bool degrees) {
  require(a, b);
  // Subtracts a from b, so the angle points from a towards b; swapping them turns it half a
  // circle. With b straight along positive y it is pi/2, or 90 in degrees.
  double r = std::atan2(pivotY(*b) - pivotY(*a), pivotX(*b) - pivotX(*a));
  return degrees ? asDegrees(r) : r;
}

double GxAngle::angleBetweenPoint(const rt::Ref<GxSprite>& s, const rt::Ref<GxPoint>& target, bool degrees) {
  require(s, target);
  double r = std::atan2(target->y - pivotY(*s), target->x - pivotX(*s));
  target->putWeak();
  return degrees ? asDegrees(r) : r;
}

rt::Ref<GxPoint> GxVelocity::velocityFromFacing(const rt::Ref<GxSprite>& s, double speed) {
  require(s);
  double r = GxAngle::angleFromFacing(s->facing);
  // The sprite's own velocity is left alone; the caller gets the vector as a point.
  return GxPoint::get(std::cos(r) * speed, std::sin(r) * speed);
}

void GxVelocity::moveTowardsObject(const rt::Ref<GxSprite>& source, const rt::Ref<GxSprite>& dest, double speed,
                                   int32_t maxTime) {
  require(source, dest);
  double a = GxAngle::angleBetween(source, dest);
  // A positive maxTime overrides the given speed: 200 apart in 500 ms gives 400. Zero or less
  // keeps speed as passed. Velocity is set once, so nothing here stops the source on arrival.
  if (maxTime > 0) speed = arrivalSpeed(GxMath::distanceBetween(source, dest), maxTime);
  aim(*source, a, speed);
}

void GxVelocity::moveTowardsPoint(const rt::Ref<GxSprite>& source, const rt::Ref<GxPoint>& target, double speed,
                                  int32_t maxTime) {
  require(source, target);
  // Read before the target is released, then release it once.
  double dx = target->x - pivotX(*source), dy = target->y - pivotY(*source);
  target->putWeak();
  // Length and angle both come from the saved dx and dy; calling distanceToPoint and
  // angleBetweenPoint instead would release the target twice.
  if (maxTime > 0) speed = arrivalSpeed(GxMath::vectorLength(dx, dy), maxTime);
  aim(*source, std::atan2(dy, dx), speed);
}

void GxVelocity::accelerateFromAngle(const rt::Ref<GxSprite>& source, double radians, double acceleration,
                                     double maxSpeed, bool resetVelocity) {
  require(source);
  double c = std::cos(radians), s = std::sin(radians);
  // Without the reset, the old velocity carries on and the new acceleration only bends it.
  if (resetVelocity) source->velocity->set(0, 0);
  source->acceleration->set(c * acceleration, s * acceleration);
  // The limits are per axis and must be magnitudes, hence fabs: at pi the cosine is -1, yet the x
  // limit is maxSpeed. They stay on the sprite after the call.
  source->maxVelocity->set(std::fabs(c * maxSpeed), std::fabs(s * maxSpeed));
}

void GxVelocity::accelerateTowardsObject(const rt::Ref<GxSprite>& source, const rt::Ref<GxSprite>& dest,
                                         double acceleration, double maxSpeed) {
  // angleBetween checks both sprites before anything on the source changes. The direction is fixed
  // at this moment, so following a moving dest takes repeated calls.
  accelerateFromAngle(source, GxAngle::angleBetween(source, dest), acceleration, maxSpeed, true);
}

void GxVelocity::accelerateTowardsPoint(const rt::Ref<GxSprite>& source, const rt::Ref<GxPoint>& target,
                                        double acceleration, double maxSpeed) {
  // angleBetweenPoint already releases a weak target, so it must not be released again here.
  accelerateFromAngle(source, GxAngle::angleBetweenPoint(source, target), acceleration, maxSpeed, true);
}

// The maths over sprites answer by name on the maths classes.
void registerSpriteMath() {
  // Boot steps run again in tests; the statics are added once.
  static const bool registered = [] {
    // Holds the place of an argument that has no default, so {no, no, no, false} supplies only the
    // fourth.
    const rt::Value no;
    rt::ClassBuilder<GxMath>::extendStatics([&](rt::ClassBuilder<GxMath>& c) {
      c.staticMethod("distanceBetween", &GxMath::distanceBetween)
          .staticMethod("isDistanceWithin", &GxMath::isDistanceWithin, {no, no, no, false})
          .staticMethod("distanceToPoint", &GxMath::distanceToPoint)
          .staticMethod("isDistanceToPointWithin", &GxMath::isDistanceToPointWithin,
              {no, no, no, false});
    });
    rt::ClassBuilder<GxAngle>::extendStatics([&](rt::ClassBuilder<GxAngle>& c) {
      c.staticMethod("angleBetween", &GxAngle::angleBetween, {no, no, false})
          .staticMethod("angleBetweenPoint", &GxAngle::angleBetweenPoint, {no, no, false});
    });
    rt::ClassBuilder<GxVelocity>::extendStatics([&](rt::ClassBuilder<GxVelocity>& c) {
      // The default maxTime of 0 selects the plain speed branch, so a call by name with two
      // arguments moves at 60.
      c.staticMethod("moveTowardsObject", &GxVelocity::moveTowardsObject, {no, no, 60, 0})
          .staticMethod("accelerateTowardsObject", &GxVelocity::accelerateTowardsObject)
          .staticMethod("moveTowardsPoint", &GxVelocity::moveTowardsPoint, {no, no, 60, 0})
          .staticMethod("accelerateTowardsPoint", &GxVelocity::accelerateTowardsPoint)
          .staticMethod("velocityFromFacing", &GxVelocity::velocityFromFacing)
          .staticMethod("accelerateFromAngle", &GxVelocity::accelerateFromAngle, {no, no, no, no, true});
    });
    return true;
  }();
  (void)registered;
}

}  // namespace gx
