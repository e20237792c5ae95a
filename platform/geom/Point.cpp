/*
 * Implements the point's length, distance and construction helpers and binds the class under its
 * public name. normalize changes the point in place, while interpolate and polar return new
 * points.
 */
#include "platform/geom/Point.h"

#include <cmath>

#include "runtime/Numbers.h"

namespace platform {

double Point::get_length() const { return std::sqrt(x * x + y * y); }

// The length is taken once, before x changes, so both coordinates are scaled by the same factor:
// (3, 4) with thickness 10 becomes (6, 8). A negative thickness reverses the direction.
void Point::normalize(double thickness) {
  double len = get_length();
  if (len == 0) return;
  x = x / len * thickness;
  y = y / len * thickness;
}

double Point::distance(const rt::Ref<Point>& a, const rt::Ref<Point>& b) {
  double dx = a->x - b->x, dy = a->y - b->y;
  return std::sqrt(dx * dx + dy * dy);
}

rt::Ref<Point> Point::interpolate(const rt::Ref<Point>& a, const rt::Ref<Point>& b, double f) {
  return rt::New<Point>(b->x + f * (a->x - b->x), b->y + f * (a->y - b->y));
}

// The angle is in radians, measured from the positive x axis towards positive y.
rt::Ref<Point> Point::polar(double length, double angle) {
  return rt::New<Point>(length * std::cos(angle), length * std::sin(angle));
}

std::string Point::toString() const {
  return "(x=" + rt::numberToString(x) + ", y=" + rt::numberToString(y) + ")";
}

// length is bound with a getter and no setter; normalize is the way to change it.
GX_DEFINE_CLASS(Point, "stagekit.geom.Point") {
  c.field("x", &Point::x)
      .field("y", &Point::y)
      .property("length", &Point::get_length)
      .method("setTo", &Point::setTo)
      .method("copyFrom", &Point::copyFrom)
      .method("clone", &Point::clone)
      .method("add", &Point::add)
      .method("subtract", &Point::subtract)
      .method("offset", &Point::offset)
      .method("normalize", &Point::normalize)
      .method("equals", &Point::equals)
      .staticMethod("distance", &Point::distance)
      .staticMethod("interpolate", &Point::interpolate)
      .staticMethod("polar", &Point::polar)
      .constructor<double, double>();
}

}  // namespace platform
