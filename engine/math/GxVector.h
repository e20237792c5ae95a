#pragma once
// A pooled point seen as a 2D vector: a thin handle over the point's own
// reference, so the vector and its point are one object, never a copy.
// Converting either way yields the same point with its coordinates, its pool
// membership and its weak flag.
//
// Arguments: a weak point or vector is released once the operation has read
// it, except by the operations whose names end in Weak. Operations that
// change the vector return it; those ending in New leave it unchanged and
// return a new pooled point. An optional output receives the result (a new
// pooled point when absent). Coordinates are always written through the
// point's setters. The scratch vectors make the operations that use them
// main-thread only and not reentrant.
#include <cmath>

#include "engine/math/GxPoint.h"

namespace gx {

class GxVector {
 public:
  static constexpr double EPSILON = 1e-7;
  // EPSILON * EPSILON in doubles: 9.999999999999998e-15, not 1e-14.
  static constexpr double EPSILON_SQUARED = EPSILON * EPSILON;
  // Scratch vectors, created by the start-up sequence outside the pool and
  // never released.
  static rt::Ref<GxPoint> _vector1, _vector2, _vector3;
  static void bootScratch();
  static void resetScratch();

  GxVector() = default;
  GxVector(rt::Ref<GxPoint> point) : p_(std::move(point)) {}
  // The vector is its point.
  operator const rt::Ref<GxPoint>&() const { return p_; }
  const rt::Ref<GxPoint>& point() const { return p_; }
  GxPoint* operator->() const { return p_.get(); }

  static GxVector get(double x = 0, double y = 0) { return GxVector(GxPoint::get(x, y)); }
  static GxVector weak(double x = 0, double y = 0) { return GxVector(GxPoint::weak(x, y)); }
  // A new point outside the pool.
  static GxVector _new(double x = 0, double y = 0) { return GxVector(rt::New<GxPoint>(x, y)); }

  double get_x() const { return p_->x; }
  double set_x(double v) const { return p_->set_x(v); }
  double get_y() const { return p_->y; }
  double set_y(double v) const { return p_->set_y(v); }
  // The unit vector's components; 0 for a zero vector.
  double get_dx() const { return isZero() ? 0 : p_->x / get_length(); }
  double get_dy() const { return isZero() ? 0 : p_->y / get_length(); }
  double get_length() const { return std::sqrt(get_lengthSquared()); }
  // Keeps the direction; a zero vector stays zero.
  double set_length(double l) const;
  double get_lengthSquared() const { return p_->x * p_->x + p_->y * p_->y; }
  double get_radians() const { return isZero() ? 0 : std::atan2(p_->y, p_->x); }
  // Keeps the length.
  double set_radians(double r) const;
  double get_degrees() const { return (180 / M_PI) * get_radians(); }
  double set_degrees(double d) const {
    set_radians(d * (M_PI / 180));
    return d;
  }
  double get_rx() const { return -p_->y; }
  double get_ry() const { return p_->x; }
  double get_lx() const { return p_->y; }
  double get_ly() const { return -p_->x; }
  static rt::Ref<IGxPool> get_pool() { return GxPoint::get_pool(); }

  const GxVector& set(double x = 0, double y = 0) const {
    p_->set(x, y);
    return *this;
  }
  const GxVector& add(double x = 0, double y = 0) const {
    p_->add(x, y);
    return *this;
  }
  const GxVector& addPoint(const rt::Ref<GxPoint>& point) const {
    p_->addPoint(point);
    return *this;
  }
  const GxVector& subtract(double x = 0, double y = 0) const {
    p_->subtract(x, y);
    return *this;
  }
  const GxVector& subtractPoint(const rt::Ref<GxPoint>& point) const {
    p_->subtractPoint(point);
    return *this;
  }
  const GxVector& scale(double k) const {
    p_->scale(k);
    return *this;
  }
  GxVector scaleNew(double k) const { return clone().scale(k); }
  GxVector addNew(const rt::Ref<GxPoint>& v) const { return clone().addPoint(v); }
  GxVector subtractNew(const rt::Ref<GxPoint>& v) const { return clone().subtractPoint(v); }
  const GxVector& copyFrom(const rt::Ref<GxPoint>& v) const {
    p_->copyFrom(v);
    return *this;
  }
  const GxVector& copyFromFlash(const rt::Ref<platform::Point>& point) const {
    p_->copyFromFlash(point);
    return *this;
  }
  GxVector clone(rt::Ref<GxPoint> output = nullptr) const;
  const GxVector& floor() const {
    p_->floor();
    return *this;
  }
  const GxVector& ceil() const {
    p_->ceil();
    return *this;
  }
  const GxVector& round() const {
    p_->round();
    return *this;
  }
  const GxVector& zero() const { return set(0, 0); }
  const GxVector& negate() const {
    p_->set_x(p_->x * -1);
    p_->set_y(p_->y * -1);
    return *this;
  }
  GxVector negateNew() const { return clone().negate(); }
  // Unchanged when zero.
  const GxVector& normalize() const;
  const GxVector& truncate(double max) const;
  const GxVector& rotate(const rt::Ref<GxPoint>& pivot, double degrees) const {
    p_->rotate(pivot, degrees);
    return *this;
  }
  const GxVector& transform(const rt::Ref<platform::Matrix>& matrix) const {
    p_->transform(matrix);
    return *this;
  }

  double dotProduct(const rt::Ref<GxPoint>& v) const;
  double dotProductWeak(const rt::Ref<GxPoint>& v) const { return p_->x * v->x + p_->y * v->y; }
  double dotProdWithNormalizing(const rt::Ref<GxPoint>& v) const;
  bool isPerpendicular(const rt::Ref<GxPoint>& v) const { return std::fabs(dotProduct(v)) < EPSILON_SQUARED; }
  double crossProductLength(const rt::Ref<GxPoint>& v) const;
  double crossProductLengthWeak(const rt::Ref<GxPoint>& v) const { return p_->x * v->y - p_->y * v->x; }
  bool isParallel(const rt::Ref<GxPoint>& v) const { return std::fabs(crossProductLength(v)) < EPSILON_SQUARED; }
  bool isParallelWeak(const rt::Ref<GxPoint>& v) const {
    return std::fabs(crossProductLengthWeak(v)) < EPSILON_SQUARED;
  }
  // Both components strictly within EPSILON of 0.
  bool isZero() const { return std::fabs(p_->x) < EPSILON && std::fabs(p_->y) < EPSILON; }
  bool isNormalized() const { return std::fabs(get_lengthSquared() - 1) < EPSILON_SQUARED; }
  const GxVector& rotateByRadians(double radians) const;
  const GxVector& rotateByDegrees(double degrees) const { return rotateByRadians(degrees * (M_PI / 180)); }
  // Sine first (the reverse of GxMatrix::rotateWithTrig).
  const GxVector& rotateWithTrig(double sine, double cosine) const;
  GxVector rightNormal(rt::Ref<GxPoint> output = nullptr) const;
  GxVector leftNormal(rt::Ref<GxPoint> output = nullptr) const;
  GxVector projectTo(const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output = nullptr) const;
  // v is taken to be of unit length.
  GxVector projectToNormalized(const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output = nullptr) const;
  GxVector projectToNormalizedWeak(const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output = nullptr) const;
  double perpProduct(const rt::Ref<GxPoint>& v) const;
  double perpProductWeak(const rt::Ref<GxPoint>& v) const { return p_->y * v->x - p_->x * v->y; }
  // This vector from a, v from b: the t at which a + t * this meets the line
  // through b along v; NaN for parallel or degenerate directions.
  double ratio(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v) const;
  double ratioWeak(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v) const;
  // (NaN, NaN) when the lines do not meet.
  GxVector findIntersection(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v,
                            rt::Ref<GxPoint> output = nullptr) const;
  // Only within both segments: touching at a start point does not count,
  // touching at an end point does.
  GxVector findIntersectionInBounds(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v,
                                    rt::Ref<GxPoint> output = nullptr) const;
  double radiansBetween(const rt::Ref<GxPoint>& v) const;
  double degreesBetween(const rt::Ref<GxPoint>& v) const { return radiansBetween(v) * (180 / M_PI); }
  // 1, -1 or 0: the side of this point on which b lies, seen from a.
  int32_t sign(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b) const;
  double dist(const rt::Ref<GxPoint>& v) const { return std::sqrt(distSquared(v)); }
  double distSquared(const rt::Ref<GxPoint>& v) const;
  // Reflects off a surface of unit normal; coefficient 1 mirrors, 0 removes
  // the normal component.
  const GxVector& bounce(const rt::Ref<GxPoint>& normal, double coefficient = 1) const;
  // The normal part reversed and scaled by the coefficient, the tangential
  // part scaled by the friction.
  const GxVector& bounceWithFriction(const rt::Ref<GxPoint>& normal, double coefficient = 1,
                                     double friction = 0) const;
  bool isValid() const {
    return std::isfinite(p_->x) && std::isfinite(p_->y);  // NaN is not finite either
  }

 private:
  bool degenerateWith(const rt::Ref<GxPoint>& v) const {
    return isParallelWeak(v) || get_lengthSquared() < EPSILON_SQUARED || v->x * v->x + v->y * v->y < EPSILON_SQUARED;
  }
  rt::Ref<GxPoint> p_;
};

// The record of the vector operations by name ("gx.math.GxVector"): each
// operation takes the vector's point as its first argument.
class GxVectorClass : public rt::Object {
  GX_CLASS(GxVectorClass, rt::Object)
 public:
};

}  // namespace gx

// By name a vector is its point.
template <>
struct rt::FromValue<gx::GxVector> {
  static gx::GxVector get(const rt::Value& v) { return gx::GxVector(rt::FromValue<rt::Ref<gx::GxPoint>>::get(v)); }
};
template <>
struct rt::ToValue<gx::GxVector> {
  static rt::Value get(const gx::GxVector& v) { return rt::toValue(v.point()); }
};
