#pragma once
// The maths over a touch: the touch forms of GxMath's, GxAngle's and
// GxVelocity's mouse functions, with the touch's screen position in place of
// the mouse's. A touch is required: a null one raises. By name they are
// statics of those classes (GxMath.distanceToTouch, ...).
#include <cstdint>

#include "runtime/Ref.h"

namespace gx {

class GxObject;
class GxSprite;
class GxTouch;

int32_t distanceToTouch(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxTouch>& touch);
bool isDistanceToTouchWithin(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxTouch>& touch, double distance,
                             bool includeEqual = false);
double angleBetweenTouch(const rt::Ref<GxObject>& object, const rt::Ref<GxTouch>& touch, bool asDegrees = false);
void moveTowardsTouch(const rt::Ref<GxSprite>& source, const rt::Ref<GxTouch>& touch, double speed = 60,
                      int32_t maxTime = 0);
void accelerateTowardsTouch(const rt::Ref<GxSprite>& source, const rt::Ref<GxTouch>& touch, double acceleration,
                            double maxSpeed);

// Registers the maths over the mouse and touches on GxMath, GxAngle and
// GxVelocity by name (input boot).
void registerMouseMath();

}  // namespace gx
