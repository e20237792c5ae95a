#pragma once
// Angles in screen coordinates (y downward): 0 along +x, positive angles turn
// clockwise on screen. Functions take radians unless they say degrees.
#include <cmath>
#include <cstdint>

#include "engine/math/GxPoint.h"

namespace gx {

class GxObject;
class GxSprite;

class GxAngle : public rt::Object {
  GX_CLASS(GxAngle, rt::Object)
 public:

  static double get_TO_DEG() { return 180 / M_PI; }
  static double get_TO_RAD() { return M_PI / 180; }

  // Into -180..180 (both kept) by steps of 360. Infinities and NaN come back
  // unchanged; beyond a million degrees the angle is first reduced with a
  // remainder, where steps of 360 would no longer change it.
  static double wrapAngle(double angle);
  static double asDegrees(double radians) { return get_TO_DEG() * radians; }
  static double asRadians(double degrees) { return get_TO_RAD() * degrees; }
  // From A's pivot point (x + origin.x, y + origin.y) to B's, by atan2:
  // 0 along +x, growing clockwise on screen; radians unless degrees are
  // asked for.
  static double angleBetween(const rt::Ref<GxSprite>& spriteA, const rt::Ref<GxSprite>& spriteB,
                             bool asDegrees = false);
  // From the sprite's pivot point to the point; releases a weak point.
  static double angleBetweenPoint(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxPoint>& target,
                                  bool asDegrees = false);
  // From the object's screen position on the main camera to the mouse's
  // screen position (screenX, screenY); 0 when there is no object.
  static double angleBetweenMouse(const rt::Ref<GxObject>& object, bool asDegrees = false);
  // The angle of the facing bits (left 0x0001, right 0x0010, up 0x0100,
  // down 0x1000 and the four diagonals); 0 for any other value.
  static double angleFromFacing(int32_t facing, bool asDegrees = false);
  // (radius cos a, radius sin a) of the angle in degrees, into the point (a
  // new pooled one when null).
  static rt::Ref<GxPoint> getCartesianCoords(double radius, double angle, rt::Ref<GxPoint> point = nullptr);
  // (radius, angle in degrees) of (x, y), into the point (a new pooled one
  // when null).
  static rt::Ref<GxPoint> getPolarCoords(double x, double y, rt::Ref<GxPoint> point = nullptr);
};

}  // namespace gx
