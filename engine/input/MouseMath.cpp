// The maths functions that take a pointer: the mouse (GxG.mouse) or a touch.
// Both forms share one path over the pointer's integer screen position
// (screenX, screenY); the rectangle test may read the mouse's world position.
#include "engine/input/MouseMath.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxTouch.h"
#include "engine/math/ByName.h"
#include "engine/math/GxAngle.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxRect.h"
#include "engine/math/GxVelocity.h"
#include "engine/render/GxSprite.h"

namespace gx {

namespace {
// The mouse exists from the facade's init on; before that (or for a missing
// sprite) the call raises rather than reading through null.
const GxMouse& theMouse() {
  if (!GxG::mouse) throw rt::Error(byname::kNullObjectReference);
  return *GxG::mouse;
}
const GxTouch& required(const rt::Ref<GxTouch>& touch) {
  if (!touch) throw rt::Error("A touch is required: the touch given is null");
  return *touch;
}
const GxSprite& required(const rt::Ref<GxSprite>& sprite) {
  if (!sprite) throw rt::Error(byname::kNullObjectReference);
  return *sprite;
}
// From the sprite's pivot to the pointer's screen position.
double toPointerX(const GxSprite& s, const GxPointer& p) { return p.screenX - (s.x + s.origin->x); }
double toPointerY(const GxSprite& s, const GxPointer& p) { return p.screenY - (s.y + s.origin->y); }

// The length is truncated to a whole number: offsets of 5 and 5 give 7.07, returned as 7.
int32_t pointerDistance(const GxSprite& s, const GxPointer& p) {
  return rt::toInt32(GxMath::vectorLength(toPointerX(s, p), toPointerY(s, p)));
}

bool pointerWithin(const GxSprite& s, const GxPointer& p, double distance, bool includeEqual) {
  double dx = toPointerX(s, p), dy = toPointerY(s, p);
  // Comparing squares saves the square root and keeps the fraction that pointerDistance drops.
  // Offsets of 3 and 4 with a distance of 5 compare 25 with 25, which counts as within when
  // includeEqual is set. Squaring also drops the sign of distance, so -5 acts like 5.
  double squared = dx * dx + dy * dy, limit = distance * distance;
  return includeEqual ? squared <= limit : squared < limit;
}

// The angle starts from the object's screen position, not from the pivot used for distances. A
// pointer 10 further along both x and y is at 45 degrees, or about 0.785 radians.
double pointerAngle(GxObject& object, const GxPointer& pointer, bool degrees) {
  rt::Ref<GxPoint> p = object.getScreenPosition();
  double r = std::atan2(pointer.screenY - p->y, pointer.screenX - p->x);
  // The pooled point goes back once both of its coordinates have been used.
  p->put();
  return degrees ? GxAngle::asDegrees(r) : r;
}

void moveTowardsPointer(const rt::Ref<GxSprite>& source, const GxPointer& pointer, double speed, int32_t maxTime) {
  double a = pointerAngle(*source, pointer, false);
  // A positive maxTime, in milliseconds, replaces the given speed with the one that covers the
  // present distance in that time: 200 pixels in 500 ms give 200 / 0.5 = 400 per second. The
  // result is truncated, so 100 pixels in 300 ms give 333. With 0 or less, the speed given is
  // used.
  if (maxTime > 0) speed = rt::toInt32(pointerDistance(*source, pointer) / (maxTime / 1000.0));
  // The velocity is replaced, not added to, and is not adjusted here if the pointer moves
  // afterwards.
  source->velocity->set(std::cos(a) * speed, std::sin(a) * speed);
}

void accelerateTowardsPointer(const rt::Ref<GxSprite>& source, const GxPointer& pointer, double acceleration,
                       double maxSpeed) {
  // The angle is passed on in radians, since pointerAngle is asked not to convert it; unlike
  // moveTowardsPointer, this leaves the velocity to GxVelocity.
  GxVelocity::accelerateFromAngle(source, pointerAngle(*source, pointer, false), acceleration, maxSpeed, true);
}
}  // namespace

bool GxMath::mouseInGxRect(bool useWorldCoords, const rt::Ref<GxRect>& rect) {
  // No rectangle means no restriction. This is answered before the mouse is looked up, so it works
  // even when there is no mouse.
  if (!rect) return true;
  const GxMouse& m = theMouse();
  if (useWorldCoords) return pointInGxRect(m.x, m.y, *rect);
  return pointInGxRect(m.screenX, m.screenY, *rect);
}

int32_t GxMath::distanceToMouse(const rt::Ref<GxSprite>& sprite) { return pointerDistance(required(sprite), theMouse()); }

int32_t distanceToTouch(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxTouch>& touch) {
  // Either missing argument raises an error. If both are null, C++ leaves open which of the two
  // checks runs first.
  return pointerDistance(required(sprite), required(touch));
}

bool GxMath::isDistanceToMouseWithin(const rt::Ref<GxSprite>& sprite, double distance, bool includeEqual) {
  return pointerWithin(required(sprite), theMouse(), distance, includeEqual);
}

bool isDistanceToTouchWithin(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxTouch>& touch, double distance,
                             bool includeEqual) {
  return pointerWithin(required(sprite), required(touch), distance, includeEqual);
}

double GxAngle::angleBetweenMouse(const rt::Ref<GxObject>& object, bool degrees) {
  // A missing object answers 0 instead of raising, even before the mouse exists.
  if (!object) return 0;
  return pointerAngle(*object, theMouse(), degrees);
}

double angleBetweenTouch(const rt::Ref<GxObject>& object, const rt::Ref<GxTouch>& touch, bool degrees) {
  // The touch is checked first, so a null touch raises even when the object is null too; a null
  // object alone gives 0.
  const GxTouch& t = required(touch);
  if (!object) return 0;
  return pointerAngle(*object, t, degrees);
}

void GxVelocity::moveTowardsMouse(const rt::Ref<GxSprite>& source, double speed, int32_t maxTime) {
  // Called just for its null check, because moveTowardsPointer dereferences the source directly.
  required(source);
  moveTowardsPointer(source, theMouse(), speed, maxTime);
}

void moveTowardsTouch(const rt::Ref<GxSprite>& source, const rt::Ref<GxTouch>& touch, double speed,
                      int32_t maxTime) {
  // Checking the source in its own statement fixes the order: with both arguments null, the error
  // is the one for the source.
  required(source);
  moveTowardsPointer(source, required(touch), speed, maxTime);
}

void GxVelocity::accelerateTowardsMouse(const rt::Ref<GxSprite>& source, double acceleration, double maxSpeed) {
  required(source);
  accelerateTowardsPointer(source, theMouse(), acceleration, maxSpeed);
}

void accelerateTowardsTouch(const rt::Ref<GxSprite>& source, const rt::Ref<GxTouch>& touch, double acceleration,
                            double maxSpeed) {
  // As in moveTowardsTouch, a missing source is reported before a missing touch.
  required(source);
  accelerateTowardsPointer(source, required(touch), acceleration, maxSpeed);
}

// The maths over the mouse and touches answer by name on the maths classes.
void registerMouseMath() {
  // Boot steps run again in tests; the statics are added once.
  static const bool registered = [] {
    // An empty value that fills the places of arguments without a default, so that the lists below
    // line up with the parameters: in {no, 60, 0}, speed is 60 and maxTime is 0.
    const rt::Value no;
    // The touch versions are free functions in C++, but by name they are registered on the same
    // class as their mouse counterparts.
    rt::ClassBuilder<GxMath>::extendStatics([&](rt::ClassBuilder<GxMath>& c) {
      c.staticMethod("mouseInGxRect", &GxMath::mouseInGxRect)
          .staticMethod("distanceToMouse", &GxMath::distanceToMouse)
          .staticMethod("isDistanceToMouseWithin", &GxMath::isDistanceToMouseWithin, {no, no, false})
          .staticMethod("distanceToTouch", &distanceToTouch)
          .staticMethod("isDistanceToTouchWithin", &isDistanceToTouchWithin, {no, no, no, false});
    });
    rt::ClassBuilder<GxAngle>::extendStatics([&](rt::ClassBuilder<GxAngle>& c) {
      c.staticMethod("angleBetweenMouse", &GxAngle::angleBetweenMouse, {no, false})
          .staticMethod("angleBetweenTouch", &angleBetweenTouch, {no, no, false});
    });
    rt::ClassBuilder<GxVelocity>::extendStatics([&](rt::ClassBuilder<GxVelocity>& c) {
      c.staticMethod("moveTowardsMouse", &GxVelocity::moveTowardsMouse, {no, 60, 0})
          .staticMethod("moveTowardsTouch", &moveTowardsTouch, {no, no, 60, 0})
          .staticMethod("accelerateTowardsMouse", &GxVelocity::accelerateTowardsMouse)
          .staticMethod("accelerateTowardsTouch", &accelerateTowardsTouch);
    });
    return true;
  }();
  (void)registered;
}

}  // namespace gx
