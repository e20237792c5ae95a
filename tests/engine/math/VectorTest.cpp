/*
 * Checks vector arithmetic on a GxVector, a thin wrapper that works directly on a shared GxPoint.
 * Most checks sit in a table of named lambdas that one parameterized test runs, so a failure names
 * its case; two separate tests cover argument release and by-name calls. Point arguments are
 * mostly weak and go back to the pool in the call, which is why a fresh one is made for each use.
 * By name, the methods are statics that take the point first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/GxVector.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxPointAccess.h"

using gxtest::PointAccess;

using gx::GxPoint;
using gx::GxVector;

namespace {

struct VectorCase {
  const char* name;
  std::function<void()> check;
};

class VectorEdges : public ::testing::TestWithParam<VectorCase> {};
TEST_P(VectorEdges, Hold) { GetParam().check(); }

// NaN never compares equal, even to itself, so an expected NaN needs its own branch; other values
// may differ by a few units in the last place.
void expectXY(const GxVector& v, double x, double y) {
  if (std::isnan(x)) EXPECT_TRUE(std::isnan(v->x));
  else EXPECT_DOUBLE_EQ(v->x, x);
  if (std::isnan(y)) EXPECT_TRUE(std::isnan(v->y));
  else EXPECT_DOUBLE_EQ(v->y, y);
}

const VectorCase kVectorCases[] = {
    {"LengthAndNormals",
     [] {
       GxVector v = GxVector::get(3, 4);
       EXPECT_EQ(v.get_length(), 5);
       EXPECT_EQ(v.get_dx(), 0.6);
       EXPECT_EQ(v.get_dy(), 0.8);
       // The right normal of (x, y) is (-y, x) and the left one (y, -x), with y pointing down as
       // on a screen.
       expectXY(v.rightNormal(), -4, 3);
       expectXY(v.leftNormal(), 4, -3);
     }},
    {"TinyIsZero",
     [] {
       // Both parts are below the 1e-7 tolerance, so the vector counts as zero: direction and
       // angle read 0, and normalize leaves it alone rather than dividing by a tiny length.
       GxVector v = GxVector::get(5e-8, -5e-8);
       EXPECT_TRUE(v.isZero());
       EXPECT_EQ(v.get_dx(), 0);
       EXPECT_EQ(v.get_dy(), 0);
       EXPECT_EQ(v.get_radians(), 0);
       EXPECT_EQ(v.get_degrees(), 0);
       v.normalize();
       expectXY(v, 5e-8, -5e-8);
       // The tolerance itself is already outside: exactly 1e-7 is not zero.
       EXPECT_FALSE(GxVector::get(1e-7, 0).isZero());
     }},
    {"SetLength",
     [] {
       GxVector z = GxVector::get(0, 0);
       z.set_length(10);
       expectXY(z, 0, 0);
       GxVector v = GxVector::get(0, 2);
       v.set_length(10);
       // The new length is applied through the angle, and the cosine of a quarter turn is about
       // 6.1e-17 in doubles, so x ends near 10 times that instead of at 0.
       EXPECT_NEAR(v->x, 6.1e-16, 1e-17);
       EXPECT_EQ(v->y, 10);
     }},
    {"Truncate",
     [] {
       GxVector v = GxVector::get(6, 8);
       v.truncate(5);
       // These last digits also come from going through the angle; plain scaling by 0.5 would give
       // exactly 3 and 4.
       EXPECT_EQ(v->x, 3.0000000000000004);
       EXPECT_EQ(v->y, 3.9999999999999996);
       GxVector w = GxVector::get(0.3, 0.4);
       // A vector already shorter than the limit keeps its length.
       w.truncate(5);
       EXPECT_NEAR(w.get_length(), 0.5, 1e-15);
     }},
    {"Normalized",
     [] {
       EXPECT_TRUE(GxVector::get(0.6, 0.8).isNormalized());
       EXPECT_FALSE(GxVector::get(0.6, 0.81).isNormalized());
       // This is the double just below 1e-14, so the literal 1e-14 would not compare equal.
       EXPECT_EQ(GxVector::EPSILON_SQUARED, 9.999999999999998e-15);
     }},
    {"RatioAndIntersection",
     [] {
       GxVector dir = GxVector::get(2, 0);
       // The second line starts at (1, -1) and runs along (0, 2), so it crosses at (1, 0), half of
       // the way along (2, 0).
       EXPECT_EQ(dir.ratio(GxPoint::weak(0, 0), GxPoint::weak(1, -1), GxPoint::weak(0, 2)), 0.5);
       expectXY(dir.findIntersection(GxPoint::weak(0, 0), GxPoint::weak(1, -1), GxPoint::weak(0, 2)), 1, 0);
     }},
    {"IntersectionInBounds",
     [] {
       GxVector dir = GxVector::get(2, 0);
       // The crossing at (2, 0) is the far end of both segments and still counts. In the next
       // check it falls on this vector's start, ratio 0, which is excluded and gives NaN.
       expectXY(dir.findIntersectionInBounds(GxPoint::weak(0, 0), GxPoint::weak(2, -1), GxPoint::weak(0, 1)), 2, 0);
       expectXY(dir.findIntersectionInBounds(GxPoint::weak(0, 0), GxPoint::weak(0, -1), GxPoint::weak(0, 1)), NAN,
                NAN);
     }},
    {"ParallelGivesNaN",
     [] {
       GxVector dir = GxVector::get(1, 1);
       EXPECT_TRUE(std::isnan(dir.ratio(GxPoint::weak(0, 0), GxPoint::weak(1, 0), GxPoint::weak(2, 2))));
       expectXY(dir.findIntersection(GxPoint::weak(0, 0), GxPoint::weak(1, 0), GxPoint::weak(2, 2)), NAN, NAN);
       expectXY(dir.findIntersectionInBounds(GxPoint::weak(0, 0), GxPoint::weak(1, 0), GxPoint::weak(2, 2)), NAN,
                NAN);
     }},
    {"Bounce",
     [] {
       expectXY(GxVector::get(1, -1).bounce(GxPoint::weak(0, 1)), 1, 1);
       // The dot product with the normal is -1, so y becomes -1 + (1 + 0.5) = 0.5; a coefficient
       // of 1 gives the full bounce to 1.
       expectXY(GxVector::get(1, -1).bounce(GxPoint::weak(0, 1), 0.5), 1, 0.5);
       // The last factor scales the part along the surface: 0 removes x, and 1 keeps it.
       expectXY(GxVector::get(1, -1).bounceWithFriction(GxPoint::weak(0, 1), 1, 0), 0, 1);
       expectXY(GxVector::get(1, -1).bounceWithFriction(GxPoint::weak(0, 1), 1, 1), 1, 1);
     }},
    {"Sign",
     [] {
       GxVector o = GxVector::get(0, 0);
       EXPECT_EQ(o.sign(GxPoint::weak(1, 0), GxPoint::weak(0, 1)), 1);
       EXPECT_EQ(o.sign(GxPoint::weak(0, 1), GxPoint::weak(1, 0)), -1);
       EXPECT_EQ(o.sign(GxPoint::weak(1, 0), GxPoint::weak(2, 0)), 0);
     }},
    {"RotateWithTrigTakesSineFirst",
     [] {
       GxVector v = GxVector::get(1, 0);
       // Sine 1 and cosine 0 make a quarter turn; with the two swapped, the vector would stay at
       // (1, 0).
       v.rotateWithTrig(1, 0);
       expectXY(v, 0, 1);
     }},
    {"DegreesBetweenZeroVectorsIsNaN",
     [] { EXPECT_TRUE(std::isnan(GxVector::get(0, 0).degreesBetween(GxPoint::weak(0, 0)))); }},
    {"ProductsAndProjections",
     [] {
       GxVector v = GxVector::get(3, 4);
       // With (3, 4) and (1, 0), the dot product is 3, the cross product 3 * 0 - 4 * 1 = -4, and
       // the perp product has the opposite sign.
       EXPECT_EQ(v.dotProduct(GxPoint::weak(1, 0)), 3);
       EXPECT_EQ(v.crossProductLength(GxPoint::weak(1, 0)), -4);
       EXPECT_EQ(v.perpProduct(GxPoint::weak(1, 0)), 4);
       EXPECT_EQ(v.dotProdWithNormalizing(GxPoint::weak(10, 0)), 3);
       expectXY(v.projectTo(GxPoint::weak(2, 0)), 3, 0);
       EXPECT_TRUE(v.isPerpendicular(GxPoint::weak(-4, 3)));
       EXPECT_NEAR(GxVector::get(1, 0).degreesBetween(GxPoint::weak(0, 5)), 90, 1e-12);
       EXPECT_EQ(v.dist(GxPoint::weak(0, 0)), 5);
     }},
    {"SameObjectAsThePoint",
     [] {
       rt::Ref<GxPoint> p = GxPoint::weak(1, 2);
       // Wrapping copies nothing, so scaling through v changes p, and p keeps its weak flag.
       GxVector v(p);
       v.scale(2);
       EXPECT_EQ(v.point(), p);
       EXPECT_EQ(p->x, 2);
       EXPECT_TRUE(gxtest::Access<GxPoint>::_weak(*p));
       GxVector t = GxPoint::get(5, 6)->toVector();
       EXPECT_EQ(t->x, 5);
     }},
    {"NewFormsLeaveThisAndValidity",
     [] {
       GxVector v = GxVector::get(1, 2);
       GxVector n = v.negateNew();
       expectXY(v, 1, 2);
       expectXY(n, -1, -2);
       expectXY(v.addNew(GxPoint::weak(1, 1)), 2, 3);
       EXPECT_TRUE(v.isValid());
       EXPECT_FALSE(GxVector::get(NAN, 0).isValid());
       EXPECT_FALSE(GxVector::get(0, INFINITY).isValid());
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, VectorEdges, ::testing::ValuesIn(kVectorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Vector, WeakArgumentsAreReleasedOnceByNonWeakForms) {
  GxVector v = GxVector::get(1, 0);
  rt::Ref<GxPoint> w = GxPoint::weak(1, 1);
  // The Weak form leaves its argument out of the pool, so w can be used again; the plain form then
  // releases it.
  v.dotProductWeak(w);
  EXPECT_FALSE(PointAccess::_inPool(*w));
  v.dotProduct(w);
  EXPECT_TRUE(PointAccess::_inPool(*w));
}

TEST(Vector, ByName) {
  rt::Value cls = rt::resolveClass("gx.math.GxVector");
  rt::Value getArgs[] = {rt::Value(3), rt::Value(4)};
  rt::Value v = rt::call(rt::getStatic(cls, "get"), rt::Args(getArgs));
  // What travels by name is the underlying point, not a wrapper object.
  ASSERT_TRUE(v.as<GxPoint>());
  rt::Value lenArgs[] = {v};
  EXPECT_EQ(rt::call(rt::getStatic(cls, "get_length"), rt::Args(lenArgs)), rt::Value(5));
  rt::Value scaleArgs[] = {v, rt::Value(2)};
  EXPECT_EQ(rt::call(rt::getStatic(cls, "scale"), rt::Args(scaleArgs)), v);  // returns the same point
  EXPECT_EQ(v.as<GxPoint>()->x, 6);
  rt::Value missing[] = {v, rt::Value()};
  EXPECT_THROW(rt::call(rt::getStatic(cls, "dotProduct"), rt::Args(missing)), rt::Error);
  // The kit's point and matrix read from must be there too.
  for (const char* name : {"copyFromFlash", "transform"}) {
    try {
      rt::call(rt::getStatic(cls, name), rt::Args(missing));
      ADD_FAILURE() << name;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.value().toString(), "Null Object Reference") << name;
    }
  }
  EXPECT_EQ(rt::getStatic(cls, "EPSILON_SQUARED"), rt::Value(9.999999999999998e-15));
}

}  // namespace
