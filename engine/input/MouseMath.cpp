// The maths functions that take the mouse (GxG.mouse): its integer screen
// position (screenX, screenY), or its world position for the rectangle test.
#include "engine/input/MouseMath.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/input/GxMouse.h"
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
const GxSprite& required(const rt::Ref<GxSprite>& sprite) {
  if (!sprite) throw rt::Error(byname::kNullObjectReference);
  return *sprite;
}
// From the sprite's pivot to the mouse's screen position.
double toMouseX(const GxSprite& s) { return theMouse().screenX - (s.x + s.origin->x); }
double toMouseY(const GxSprite& s) { return theMouse().screenY - (s.y + s.origin->y); }
}  // namespace

bool GxMath::mouseInGxRect(bool useWorldCoords, const rt::Ref<GxRect>& rect) {
  if (!rect) return true;
  const GxMouse& m = theMouse();
  if (useWorldCoords) return pointInGxRect(m.x, m.y, *rect);
  return pointInGxRect(m.screenX, m.screenY, *rect);
}

int32_t GxMath::distanceToMouse(const rt::Ref<GxSprite>& sprite) {
  const GxSprite& s = required(sprite);
  return rt::toInt32(vectorLength(toMouseX(s), toMouseY(s)));
}

bool GxMath::isDistanceToMouseWithin(const rt::Ref<GxSprite>& sprite, double distance, bool includeEqual) {
  const GxSprite& s = required(sprite);
  double dx = toMouseX(s), dy = toMouseY(s);
  double squared = dx * dx + dy * dy, limit = distance * distance;
  return includeEqual ? squared <= limit : squared < limit;
}

double GxAngle::angleBetweenMouse(const rt::Ref<GxObject>& object, bool degrees) {
  if (!object) return 0;
  const GxMouse& m = theMouse();
  rt::Ref<GxPoint> p = object->getScreenPosition();
  double r = std::atan2(m.screenY - p->y, m.screenX - p->x);
  p->put();
  return degrees ? asDegrees(r) : r;
}

void GxVelocity::moveTowardsMouse(const rt::Ref<GxSprite>& source, double speed, int32_t maxTime) {
  required(source);
  double a = GxAngle::angleBetweenMouse(source);
  if (maxTime > 0) speed = rt::toInt32(GxMath::distanceToMouse(source) / (maxTime / 1000.0));
  source->velocity->set(std::cos(a) * speed, std::sin(a) * speed);
}

void GxVelocity::accelerateTowardsMouse(const rt::Ref<GxSprite>& source, double acceleration, double maxSpeed) {
  required(source);
  accelerateFromAngle(source, GxAngle::angleBetweenMouse(source), acceleration, maxSpeed, true);
}

// The maths over the mouse answer by name on the maths classes.
void registerMouseMath() {
  // Boot steps run again in tests; the statics are added once.
  static const bool registered = [] {
    const rt::Value no;
    rt::ClassBuilder<GxMath>::extendStatics([&](rt::ClassBuilder<GxMath>& c) {
      c.staticMethod("mouseInGxRect", &GxMath::mouseInGxRect)
          .staticMethod("distanceToMouse", &GxMath::distanceToMouse)
          .staticMethod("isDistanceToMouseWithin", &GxMath::isDistanceToMouseWithin, {no, no, false});
    });
    rt::ClassBuilder<GxAngle>::extendStatics([&](rt::ClassBuilder<GxAngle>& c) {
      c.staticMethod("angleBetweenMouse", &GxAngle::angleBetweenMouse, {no, false});
    });
    rt::ClassBuilder<GxVelocity>::extendStatics([&](rt::ClassBuilder<GxVelocity>& c) {
      c.staticMethod("moveTowardsMouse", &GxVelocity::moveTowardsMouse, {no, 60, 0})
          .staticMethod("accelerateTowardsMouse", &GxVelocity::accelerateTowardsMouse);
    });
    return true;
  }();
  (void)registered;
}

}  // namespace gx
