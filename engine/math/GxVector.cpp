/*
 * Does 2D vector arithmetic directly on the GxPoint that a GxVector wraps: some operations change
 * that point, others write to an output point, taken from the pool when null. Weak arguments are
 * released after their values are read; ratioWeak and projectToNormalizedWeak leave them alone so
 * that other operations can build on them. Intermediate values live in three shared scratch
 * points, so bootScratch must run before the operations that use them. The same operations are
 * registered by name as static functions.
 */
#include "engine/math/GxVector.h"

#include <tuple>
#include <type_traits>

#include "engine/math/ByName.h"

namespace gx {

rt::Ref<GxPoint> GxVector::_vector1;
rt::Ref<GxPoint> GxVector::_vector2;
rt::Ref<GxPoint> GxVector::_vector3;

void GxVector::bootScratch() {
  // Testing _vector1 is enough, as the three points are created and cleared together.
  if (_vector1) return;
  _vector1 = rt::New<GxPoint>();
  _vector2 = rt::New<GxPoint>();
  _vector3 = rt::New<GxPoint>();
}

void GxVector::resetScratch() {
  _vector1 = nullptr;
  _vector2 = nullptr;
  _vector3 = nullptr;
}

double GxVector::set_length(double l) const {
  // A zero vector has no direction, so it stays unchanged although l is returned. A negative l
  // reverses the vector: (3, 4) set to -5 becomes (-3, -4).
  if (!isZero()) {
    double r = std::atan2(p_->y, p_->x);
    p_->set_x(std::cos(r) * l);
    p_->set_y(std::sin(r) * l);
  }
  return l;
}

double GxVector::set_radians(double r) const {
  double l = get_length();
  p_->set_x(std::cos(r) * l);
  p_->set_y(std::sin(r) * l);
  return r;
}

GxVector GxVector::clone(rt::Ref<GxPoint> output) const {
  if (!output) output = GxPoint::get();
  output->set(p_->x, p_->y);
  return GxVector(std::move(output));
}

const GxVector& GxVector::normalize() const {
  if (isZero()) return *this;
  return scale(1 / get_length());
}

const GxVector& GxVector::truncate(double max) const {
  double length = get_length();
  // The length is set even when already within max, so the coordinates may shift by rounding. (3,
  // 4) cut to 2.5 becomes (1.5, 2); a NaN max turns a non-zero vector into NaN.
  set_length(length > max || std::isnan(max) ? max : length);
  return *this;
}

double GxVector::dotProduct(const rt::Ref<GxPoint>& v) const {
  double d = dotProductWeak(v);
  // The release comes last because a pooled point may be handed out again with other values.
  v->putWeak();
  return d;
}

double GxVector::dotProdWithNormalizing(const rt::Ref<GxPoint>& v) const {
  GxVector normalized(_vector1);
  // Normalising a copy in _vector1 keeps the caller's v intact. For (3, 4) and v (2, 0) the copy
  // is (1, 0) and the result 3.
  normalized.set(v->x, v->y).normalize();
  double d = dotProductWeak(normalized);
  v->putWeak();
  return d;
}

double GxVector::crossProductLength(const rt::Ref<GxPoint>& v) const {
  double d = crossProductLengthWeak(v);
  v->putWeak();
  return d;
}

const GxVector& GxVector::rotateByRadians(double radians) const {
  double s = std::sin(radians), c = std::cos(radians);
  // Both old coordinates are saved because set_x overwrites one that the new y still needs.
  double x = p_->x, y = p_->y;
  p_->set_x(x * c - y * s);
  p_->set_y(x * s + y * c);
  return *this;
}

const GxVector& GxVector::rotateWithTrig(double sine, double cosine) const {
  double x = p_->x, y = p_->y;
  p_->set_x(cosine * x - sine * y);
  p_->set_y(cosine * y + sine * x);
  return *this;
}

GxVector GxVector::rightNormal(rt::Ref<GxPoint> output) const {
  if (!output) output = GxPoint::get();
  // (1, 0) gives (0, 1), which is on the right where y points down; leftNormal gives the opposite
  // vector.
  output->set(-p_->y, p_->x);
  return GxVector(std::move(output));
}

GxVector GxVector::leftNormal(rt::Ref<GxPoint> output) const {
  if (!output) output = GxPoint::get();
  output->set(p_->y, -p_->x);
  return GxVector(std::move(output));
}

GxVector GxVector::projectTo(const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output) const {
  if (!output) output = GxPoint::get();
  double p = dotProductWeak(v);
  double l = v->x * v->x + v->y * v->y;
  // Dividing by the squared length cancels the length of v: (3, 4) onto (2, 0) has p 6 and l 4 and
  // gives (3, 0). A zero v gives NaN.
  output->set(v->x * p / l, v->y * p / l);
  v->putWeak();
  return GxVector(std::move(output));
}

GxVector GxVector::projectToNormalized(const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output) const {
  GxVector result = projectToNormalizedWeak(v, std::move(output));
  v->putWeak();
  return result;
}

// v must have length 1, since nothing is divided out: (3, 4) onto (2, 0) would give (12, 0), not
// (3, 0).
GxVector GxVector::projectToNormalizedWeak(const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output) const {
  if (!output) output = GxPoint::get();
  double p = dotProductWeak(v);
  output->set(v->x * p, v->y * p);
  return GxVector(std::move(output));
}

double GxVector::perpProduct(const rt::Ref<GxPoint>& v) const {
  double d = perpProductWeak(v);
  v->putWeak();
  return d;
}

double GxVector::ratio(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v) const {
  double t = ratioWeak(a, b, v);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return t;
}

// Finds t so that a plus t times this vector lies on the line through b along v. For (2, 0) with a
// (0, 0), b (1, -1) and v (0, 2) the cross products are -2 and -4, so t is 0.5. b - a is built in
// _vector1, so neither a, v nor this vector may be that point.
double GxVector::ratioWeak(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v) const {
  if (degenerateWith(v)) return NAN;
  GxVector w(_vector1);
  w.set(b->x, b->y).subtract(a->x, a->y);
  return (v->x * w->y - v->y * w->x) / (v->x * p_->y - v->y * p_->x);
}

GxVector GxVector::findIntersection(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b, const rt::Ref<GxPoint>& v,
                                    rt::Ref<GxPoint> output) const {
  double t = ratioWeak(a, b, v);
  if (!output) output = GxPoint::get();
  if (std::isnan(t)) output->set(NAN, NAN);
  else output->set(p_->x * t + a->x, p_->y * t + a->y);
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return GxVector(std::move(output));
}

GxVector GxVector::findIntersectionInBounds(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b,
                                            const rt::Ref<GxPoint>& v, rt::Ref<GxPoint> output) const {
  if (!output) output = GxPoint::get();
  double t1 = ratioWeak(a, b, v);
  double t2 = NAN;
  // t2 is the position of the crossing along v, measured from b, as t1 is along this vector,
  // measured from a.
  if (!degenerateWith(v)) {
    GxVector w(_vector1);
    w.set(a->x, a->y).subtract(b->x, b->y);
    t2 = (p_->x * w->y - p_->y * w->x) / (p_->x * v->y - p_->y * v->x);
  }
  // A crossing at the end of either segment counts, one exactly at its start does not. In the
  // example at ratioWeak both values are 0.5 and the output is (1, 0).
  if (!std::isnan(t1) && !std::isnan(t2) && t1 > 0 && t1 <= 1 && t2 > 0 && t2 <= 1) {
    output->set(p_->x * t1 + a->x, p_->y * t1 + a->y);
  } else {
    output->set(NAN, NAN);
  }
  a->putWeak();
  b->putWeak();
  v->putWeak();
  return GxVector(std::move(output));
}

double GxVector::radiansBetween(const rt::Ref<GxPoint>& v) const {
  double p = dotProductWeak(v);
  double lv = std::sqrt(v->x * v->x + v->y * v->y);
  // acos gives an unsigned angle from 0 to pi. A zero vector on either side makes this 0 / 0, so
  // the result is NaN.
  double r = std::acos(p / (lv * get_length()));
  v->putWeak();
  return r;
}

// Takes all three points as positions and gives the direction of the turn from a to b around this
// one: 1 for (0, 0) with a (1, 0) and b (0, 1), -1 with a and b exchanged, 0 when they are in
// line.
int32_t GxVector::sign(const rt::Ref<GxPoint>& a, const rt::Ref<GxPoint>& b) const {
  double s = (a->x - p_->x) * (b->y - p_->y) - (a->y - p_->y) * (b->x - p_->x);
  a->putWeak();
  b->putWeak();
  if (s == 0) return 0;
  return rt::roundToInt(s / std::fabs(s));
}

double GxVector::distSquared(const rt::Ref<GxPoint>& v) const {
  double dx = v->x - p_->x, dy = v->y - p_->y;
  v->putWeak();
  return dx * dx + dy * dy;
}

const GxVector& GxVector::bounce(const rt::Ref<GxPoint>& normal, double coefficient) const {
  // normal must have length 1. The 1 in the factor removes the part along the normal and
  // coefficient adds it back reversed: (3, -4) on (0, 1) becomes (3, 4) with coefficient 1 and (3,
  // 0) with 0.
  double d = (p_->x * normal->x + p_->y * normal->y) * (coefficient + 1);
  p_->set_x(p_->x - normal->x * d);
  p_->set_y(p_->y - d * normal->y);
  normal->putWeak();
  return *this;
}

const GxVector& GxVector::bounceWithFriction(const rt::Ref<GxPoint>& normal, double coefficient,
                                             double friction) const {
  GxVector n(normal);
  // The tangent and both projections are needed together, so each has its own scratch point, and
  // this vector must be none of them.
  GxVector tangent = n.rightNormal(_vector3);
  GxVector p1 = projectToNormalizedWeak(tangent, _vector1);
  GxVector p2 = projectToNormalizedWeak(normal, _vector2);
  // friction is the share of the sliding part that is kept, not lost. (3, -4) on (0, 1) with
  // coefficient 1 and friction 0.5 becomes (1.5, 4).
  p_->set_x(-p2->x * coefficient + friction * p1->x);
  p_->set_y(p1->y * friction + -p2->y * coefficient);
  normal->putWeak();
  return *this;
}

namespace {

using V = GxVector;
using P = rt::Ref<GxPoint>;

// A vector operation by name: the vector's point comes first, then the
// operation's own arguments; the first `Required` object arguments must be
// present (the point included).
template <auto M, size_t Required = 1, bool ObjectSecond = false>
void addOp(rt::ClassBuilder<GxVectorClass>& c, const char* name, std::vector<rt::Value> defaults = {}) {
  rt::StaticInfo s;
  s.name = name;
  s.isMethod = true;
  s.invoke = [defaults = std::move(defaults)](rt::Args args) -> rt::Value {
    for (size_t i = 0; i < Required; ++i) {
      if (!rt::arg(args, i).as<GxPoint>()) throw rt::Error(byname::kNullObjectReference);
    }
    // The kit's point or matrix a call reads from must be there.
    if (ObjectSecond && !rt::arg(args, 1).asObject()) throw rt::Error(byname::kNullObjectReference);
    // Wraps the caller's own point, so changes show up there. args[0] can be read directly because
    // the loop above has checked it.
    V self(rt::fromValue<P>(args[0]));
    return rt::detail::invokeMember(self, M, args.subspan(1), defaults);
  };
  c.info().addStatic(std::move(s));
}

}  // namespace

GX_DEFINE_CLASS(GxVectorClass, "gx.math.GxVector") {
  const rt::Value none, zero(0), one(1);
  c.staticGetter("EPSILON", [] { return V::EPSILON; })
      .staticGetter("EPSILON_SQUARED", [] { return V::EPSILON_SQUARED; })
      .staticGetter("_vector1", [] { return V::_vector1; })
      .staticGetter("_vector2", [] { return V::_vector2; })
      .staticGetter("_vector3", [] { return V::_vector3; })
      .staticMethod("get", +[](double x, double y) { return V::get(x, y); })
      .staticMethod("weak", +[](double x, double y) { return V::weak(x, y); })
      .staticMethod("_new", +[](double x, double y) { return V::_new(x, y); })
      .staticMethod("get_pool", &V::get_pool)
      .staticGetter("pool", &V::get_pool);
  addOp<&V::set>(c, "set", {zero, zero});
  addOp<&V::add>(c, "add", {zero, zero});
  addOp<&V::addPoint, 2>(c, "addPoint");
  addOp<&V::subtract>(c, "subtract", {zero, zero});
  addOp<&V::subtractPoint, 2>(c, "subtractPoint");
  addOp<&V::scale>(c, "scale");
  addOp<&V::scaleNew>(c, "scaleNew");
  addOp<&V::addNew, 2>(c, "addNew");
  addOp<&V::subtractNew, 2>(c, "subtractNew");
  addOp<&V::copyFrom, 2>(c, "copyFrom");
  addOp<&V::copyFromFlash, 1, true>(c, "copyFromFlash");
  addOp<&V::floor>(c, "floor");
  addOp<&V::ceil>(c, "ceil");
  addOp<&V::round>(c, "round");
  addOp<&V::rotate, 2>(c, "rotate");
  addOp<&V::transform, 1, true>(c, "transform");
  addOp<&V::dotProduct, 2>(c, "dotProduct");
  addOp<&V::dotProductWeak, 2>(c, "dotProductWeak");
  addOp<&V::dotProdWithNormalizing, 2>(c, "dotProdWithNormalizing");
  addOp<&V::isPerpendicular, 2>(c, "isPerpendicular");
  addOp<&V::crossProductLength, 2>(c, "crossProductLength");
  addOp<&V::crossProductLengthWeak, 2>(c, "crossProductLengthWeak");
  addOp<&V::isParallel, 2>(c, "isParallel");
  addOp<&V::isParallelWeak, 2>(c, "isParallelWeak");
  addOp<&V::isZero>(c, "isZero");
  addOp<&V::zero>(c, "zero");
  addOp<&V::normalize>(c, "normalize");
  addOp<&V::isNormalized>(c, "isNormalized");
  addOp<&V::rotateByRadians>(c, "rotateByRadians");
  addOp<&V::rotateByDegrees>(c, "rotateByDegrees");
  addOp<&V::rotateWithTrig>(c, "rotateWithTrig");
  addOp<&V::rightNormal>(c, "rightNormal");
  addOp<&V::leftNormal>(c, "leftNormal");
  addOp<&V::negate>(c, "negate");
  addOp<&V::negateNew>(c, "negateNew");
  addOp<&V::projectTo, 2>(c, "projectTo");
  addOp<&V::projectToNormalized, 2>(c, "projectToNormalized");
  addOp<&V::projectToNormalizedWeak, 2>(c, "projectToNormalizedWeak");
  addOp<&V::perpProduct, 2>(c, "perpProduct");
  addOp<&V::perpProductWeak, 2>(c, "perpProductWeak");
  // The count includes the vector's own point, so 4 means that point, a, b and v. An output is not
  // counted, since null is allowed there.
  addOp<&V::ratio, 4>(c, "ratio");
  addOp<&V::ratioWeak, 4>(c, "ratioWeak");
  addOp<&V::findIntersection, 4>(c, "findIntersection");
  addOp<&V::findIntersectionInBounds, 4>(c, "findIntersectionInBounds");
  addOp<&V::truncate>(c, "truncate");
  addOp<&V::radiansBetween, 2>(c, "radiansBetween");
  addOp<&V::degreesBetween, 2>(c, "degreesBetween");
  addOp<&V::sign, 3>(c, "sign");
  addOp<&V::dist, 2>(c, "dist");
  addOp<&V::distSquared, 2>(c, "distSquared");
  // none only holds the place of the required normal. coefficient defaults to 1 and, in
  // bounceWithFriction, friction to 0, which drops the sliding part.
  addOp<&V::bounce, 2>(c, "bounce", {none, one});
  addOp<&V::bounceWithFriction, 2>(c, "bounceWithFriction", {none, one, zero});
  addOp<&V::isValid>(c, "isValid");
  addOp<&V::clone>(c, "clone");
  addOp<&V::get_x>(c, "get_x");
  addOp<&V::set_x>(c, "set_x");
  addOp<&V::get_y>(c, "get_y");
  addOp<&V::set_y>(c, "set_y");
  addOp<&V::get_dx>(c, "get_dx");
  addOp<&V::get_dy>(c, "get_dy");
  addOp<&V::get_length>(c, "get_length");
  addOp<&V::set_length>(c, "set_length");
  addOp<&V::get_lengthSquared>(c, "get_lengthSquared");
  addOp<&V::get_radians>(c, "get_radians");
  addOp<&V::set_radians>(c, "set_radians");
  addOp<&V::get_degrees>(c, "get_degrees");
  addOp<&V::set_degrees>(c, "set_degrees");
  addOp<&V::get_rx>(c, "get_rx");
  addOp<&V::get_ry>(c, "get_ry");
  addOp<&V::get_lx>(c, "get_lx");
  addOp<&V::get_ly>(c, "get_ly");
}

}  // namespace gx
