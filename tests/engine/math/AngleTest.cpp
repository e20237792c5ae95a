/*
 * Checks velocity stepping, angle wrapping and conversion, and matrix rotation against worked
 * numbers. Tables of rows drive the velocity, wrapping and facing tests, while the matrix tests
 * turn one object in place and read its fields between turns, so the order of their statements
 * matters. Comparison is exact where the arithmetic allows it and has a tolerance where a sine or
 * cosine leaves a tiny residue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/math/GxAngle.h"
#include "engine/math/GxMatrix.h"
#include "engine/math/GxVelocity.h"
#include "runtime/Reflect.h"

using gx::GxAngle;
using gx::GxMatrix;
using gx::GxVelocity;

// Drag of 50 over one second takes 100 to 50, but it stops 30 at 0 instead of pushing it on to
// -20. A max of 300 caps the speed in both directions, and a max of 0 means no cap, so 500 stays
// 500.
TEST(Velocity, ComputeVelocityTable) {
  struct Row {
    double v, a, drag, max, elapsed, expected;
  } rows[] = {
      {100, 0, 50, 0, 1, 50},   {30, 0, 50, 0, 1, 0},       {-30, 0, 50, 0, 1, 0},   {-100, 0, 50, 0, 1, -50},
      {0, 1000, 50, 300, 1, 300}, {-500, 0, 0, 300, 1, -300}, {500, 0, 0, 0, 1, 500},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(GxVelocity::computeVelocity(r.v, r.a, r.drag, r.max, r.elapsed), r.expected) << r.v << " " << r.a;
  }
  auto p = GxVelocity::velocityFromAngle(90, 10);
  EXPECT_NEAR(p->x, 0, 1e-12);
  EXPECT_EQ(p->y, 10);
}

// Both ends of the range are kept as they are: 180 stays 180 and -180 stays -180. Beyond them a
// whole turn is taken off or added, so 190 becomes -170.
TEST(Angle, WrapAngle) {
  struct Row {
    double in, out;
  } rows[] = {{180, 180}, {-180, -180}, {-540, -180}, {190, -170}, {-190, 170}, {540, 180}, {0, 0}};
  for (const Row& r : rows) EXPECT_EQ(GxAngle::wrapAngle(r.in), r.out) << r.in;
}

TEST(Angle, WrapAngleAnswersPromptlyForHugeAndNonFinite) {
  auto start = std::chrono::steady_clock::now();
  double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(GxAngle::wrapAngle(inf), inf);
  EXPECT_EQ(GxAngle::wrapAngle(-inf), -inf);
  EXPECT_TRUE(std::isnan(GxAngle::wrapAngle(NAN)));
  double big = GxAngle::wrapAngle(1e300);
  EXPECT_GE(big, -180);
  EXPECT_LE(big, 180);
  // 1000730 leaves 290 after 2779 whole turns, and 290 - 360 is -70.
  EXPECT_EQ(GxAngle::wrapAngle(1e6 + 730), -70);  // above the threshold: remainder first
  EXPECT_EQ(GxAngle::wrapAngle(999990), -90);     // below it: steps of 360
  // A loop stepping by 360 would never end here; no timing target, just a sanity bound.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(Angle, FacingPolarCartesian) {
  struct Row {
    int32_t bits;
    double degrees;
  } rows[] = {{0x0001, 180}, {0x0010, 0},   {0x0100, -90},  {0x1000, 90}, {0x0101, -135},
              {0x0110, -45}, {0x1001, 135}, {0x1010, 45},   {0x0011, 0},  {0, 0}};
  // The radian answer is the default; passing true asks for degrees.
  for (const Row& r : rows) {
    EXPECT_EQ(GxAngle::angleFromFacing(r.bits, true), r.degrees) << r.bits;
    EXPECT_EQ(GxAngle::angleFromFacing(r.bits), r.degrees * (M_PI / 180)) << r.bits;
  }
  // A polar result holds the radius in x and the angle in degrees in y.
  auto polar = GxAngle::getPolarCoords(0, -5);
  EXPECT_EQ(polar->x, 5);
  EXPECT_EQ(polar->y, -90);
  auto cart = GxAngle::getCartesianCoords(10, 180);
  EXPECT_EQ(cart->x, -10);
  EXPECT_NEAR(cart->y, 1.2246e-15, 1e-18);
  // A point passed as the last argument is filled and returned itself, so no second point carries
  // the result.
  auto into = gx::GxPoint::get(9, 9);
  EXPECT_EQ(GxAngle::getPolarCoords(3, 4, into), into);
  EXPECT_EQ(into->x, 5);
}

// Negative zero compares equal to zero, so the sign bits need their own checks.
TEST(Matrix, QuarterTurnsKeepSignsOfZero) {
  auto m = rt::New<GxMatrix>();
  m->rotateByPositive90();
  EXPECT_EQ(m->a, 0);
  EXPECT_TRUE(std::signbit(m->a));
  EXPECT_EQ(m->b, 1);
  EXPECT_EQ(m->c, -1);
  EXPECT_EQ(m->d, 0);
  EXPECT_FALSE(std::signbit(m->d));
  EXPECT_EQ(m->tx, 0);
  EXPECT_TRUE(std::signbit(m->tx));
  EXPECT_EQ(m->ty, 0);
  EXPECT_FALSE(std::signbit(m->ty));
  EXPECT_EQ(m->transformX(1, 0), 0);
  EXPECT_EQ(m->transformY(1, 0), 1);  // (1, 0) goes to (0, 1)
  // With the turn above this makes four, which must give back the exact identity without rounding
  // drift.
  m->rotateByPositive90()->rotateByPositive90()->rotateByPositive90();
  EXPECT_TRUE(m->isIdentity());
  auto n = rt::New<GxMatrix>(1, 2, 3, 4, 5, 6);
  n->rotateByNegative90()->rotateByPositive90();
  EXPECT_EQ(n->a, 1);
  EXPECT_EQ(n->ty, 6);
  n->rotateBy180();
  EXPECT_EQ(n->b, -2);
  // The offset turns with the axes: tx of 2 becomes ty of 2, so (1, 0) lands at y = 1 + 2 = 3.
  auto q = rt::New<GxMatrix>(1, 0, 0, 1, 2, 0);
  q->rotateWithTrig(0, 1);  // a quarter turn from its cosine and sine
  EXPECT_EQ(q->transformX(1, 0), 0);
  EXPECT_EQ(q->transformY(1, 0), 3);
}

TEST(Matrix, ByNameIsAKitMatrix) {
  rt::Value m = rt::createInstance(rt::resolveClass("gx.math.GxMatrix"), {});
  ASSERT_TRUE(m.as<GxMatrix>());
  EXPECT_TRUE(rt::isOfType(m, platform::Matrix::staticClass()));
  EXPECT_EQ(rt::field(m, "a"), rt::Value(1));
  rt::callMethod(m, "rotateBy180", {});
  EXPECT_EQ(rt::field(m, "d"), rt::Value(-1));
}
