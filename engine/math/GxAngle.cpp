/*
 * Does angle arithmetic in degrees and converts between polar and Cartesian coordinates, keeping
 * no state of its own. The two coordinate functions write into the point given, or take one from
 * GxPoint::get, and return it; the last block publishes the functions by name.
 */
#include "engine/math/GxAngle.h"


namespace gx {

// Worked ends: 540 becomes 180, while -540 becomes -180.
double GxAngle::wrapAngle(double angle) {
  if (!std::isfinite(angle)) return angle;
  if (std::fabs(angle) > 1e6) angle = std::fmod(angle, 360);
  for (;;) {
    while (angle > 180) angle -= 360;
    if (angle < -180) angle += 360;
    else return angle;
  }
}

double GxAngle::angleFromFacing(int32_t facing, bool degrees) {
  double d = 0;
  // Up is negative because y grows downward. A diagonal is the sum of its two bits: 0x0101 is left
  // and up, -135.
  switch (facing) {
    case 0x0001: d = 180; break;
    case 0x0010: d = 0; break;
    case 0x0100: d = -90; break;
    case 0x1000: d = 90; break;
    case 0x0101: d = -135; break;
    case 0x0110: d = -45; break;
    case 0x1001: d = 135; break;
    case 0x1010: d = 45; break;
    default: d = 0; break;
  }
  return degrees ? d : asRadians(d);
}

rt::Ref<GxPoint> GxAngle::getCartesianCoords(double radius, double angle, rt::Ref<GxPoint> point) {
  if (!point) point = GxPoint::get();
  double r = asRadians(angle);
  point->set_x(radius * std::cos(r));
  point->set_y(radius * std::sin(r));
  return point;
}

// x and y arrive by value, so a point's own coordinates can be converted in place: (3, 4) becomes
// (5, about 53.13).
rt::Ref<GxPoint> GxAngle::getPolarCoords(double x, double y, rt::Ref<GxPoint> point) {
  if (!point) point = GxPoint::get();
  point->set_x(std::sqrt(x * x + y * y));
  point->set_y(asDegrees(std::atan2(y, x)));
  return point;
}

GX_DEFINE_CLASS(GxAngle, "gx.math.GxAngle") {
  c.staticMethod("wrapAngle", &GxAngle::wrapAngle)
      .staticMethod("asDegrees", &GxAngle::asDegrees)
      .staticMethod("asRadians", &GxAngle::asRadians)
      .staticMethod("angleFromFacing", &GxAngle::angleFromFacing, {rt::Value(), rt::Value(false)})
      .staticMethod("getCartesianCoords", &GxAngle::getCartesianCoords)
      .staticMethod("getPolarCoords", &GxAngle::getPolarCoords)
      .staticMethod("get_TO_DEG", &GxAngle::get_TO_DEG)
      .staticMethod("get_TO_RAD", &GxAngle::get_TO_RAD)
      .staticGetter("TO_DEG", &GxAngle::get_TO_DEG)
      .staticGetter("TO_RAD", &GxAngle::get_TO_RAD);
}

}  // namespace gx
