/*
 * Holds a mutable pair of doubles that the other geometry classes take and return by reference.
 * clone, add and subtract leave the point alone and return a new one, while setTo, copyFrom,
 * offset and normalize change it for everyone who holds the same reference.
 */
#pragma once
// The display kit's 2D point.
#include "runtime/ClassBuilder.h"

namespace platform {

class Point : public rt::Object {
  GX_CLASS(Point, rt::Object)
 public:
  double x = 0;
  double y = 0;

  void construct(double x0 = 0, double y0 = 0) { x = x0, y = y0; }
  double get_length() const;
  void setTo(double x0, double y0) { x = x0, y = y0; }
  // A null source leaves the point unchanged.
  void copyFrom(const rt::Ref<Point>& p) {
    if (p) x = p->x, y = p->y;
  }
  rt::Ref<Point> clone() const { return rt::New<Point>(x, y); }
  rt::Ref<Point> add(const rt::Ref<Point>& p) const { return rt::New<Point>(x + p->x, y + p->y); }
  rt::Ref<Point> subtract(const rt::Ref<Point>& p) const { return rt::New<Point>(x - p->x, y - p->y); }
  void offset(double dx, double dy) { x += dx, y += dy; }
  // Scales the point to the given length; a zero point stays zero.
  void normalize(double thickness);
  // Null compares unequal. The comparison is exact, without a tolerance, so a NaN coordinate makes
  // a point unequal even to itself.
  bool equals(const rt::Ref<Point>& p) const { return p && p->x == x && p->y == y; }
  static double distance(const rt::Ref<Point>& a, const rt::Ref<Point>& b);
  static rt::Ref<Point> interpolate(const rt::Ref<Point>& a, const rt::Ref<Point>& b, double f);
  static rt::Ref<Point> polar(double length, double angle);
  std::string toString() const override;
};

}  // namespace platform
