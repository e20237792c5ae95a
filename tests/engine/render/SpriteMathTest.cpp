// The maths functions over sprites: pivot distances, angles and velocities.
#include <cmath>

#include "engine/math/GxAngle.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxVelocity.h"
#include "engine/render/GxSprite.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/render/RenderFixture.h"

using gxtest::PointAccess;

using gx::GxAngle;
using gx::GxMath;
using gx::GxPoint;
using gx::GxSprite;
using gx::GxVelocity;
using rt::Ref;
using rt::Value;

namespace {

// Checks distance, angle and velocity helpers that take sprites and measure from their pivots.
// Each test places sprites by pivot through one helper, so expected values follow from simple
// triangles and straight lines. Velocity calls write to the sprite without moving it, so its pivot
// stays put while later calls overwrite its velocity, acceleration and limits.
class SpriteMath : public gxtest::RenderTest {
 protected:
  // A sprite whose pivot is (px, py): origin (2, 3).
  Ref<GxSprite> pivotAt(double px, double py) {
    // The pivot is position plus origin: for (3, 4) the sprite stands at (1, 1), and adding (2, 3)
    // leads back.
    auto s = rt::New<GxSprite>(px - 2, py - 3);
    s->origin->set(2, 3);
    return s;
  }
};

}  // namespace

TEST_F(SpriteMath, DistancesBetweenPivots) {
  auto a = pivotAt(0, 0), b = pivotAt(3, 4);
  EXPECT_EQ(GxMath::distanceBetween(a, b), 5);
  auto c = pivotAt(100.9, 0);
  EXPECT_EQ(GxMath::distanceBetween(a, c), 100);  // truncated
  // The limit itself is outside by default; the extra true makes it count as within.
  EXPECT_FALSE(GxMath::isDistanceWithin(a, b, 5));
  EXPECT_TRUE(GxMath::isDistanceWithin(a, b, 5, true));
  EXPECT_TRUE(GxMath::isDistanceWithin(a, b, 5.01));

  auto p = GxPoint::weak(6, 8);
  EXPECT_EQ(GxMath::distanceToPoint(a, p), 10);
  EXPECT_TRUE(PointAccess::_inPool(*p));  // a weak target goes back
  auto q = GxPoint::get(6, 8);
  EXPECT_TRUE(GxMath::isDistanceToPointWithin(a, q, 10, true));
  EXPECT_FALSE(GxMath::isDistanceToPointWithin(a, q, 10));
  EXPECT_FALSE(PointAccess::_inPool(*q));
  // A point taken with get() stays with the caller through both calls and must be put back by
  // hand.
  q->put();

  // By name; a missing sprite raises instead of crashing.
  Value args[] = {Value(a), Value(b)};
  EXPECT_EQ(rt::call(rt::getStatic(rt::resolveClass("gx.math.GxMath"), "distanceBetween"), rt::Args(args)).asInt(), 5);
  Value bad[] = {Value(a), Value()};
  EXPECT_THROW(rt::call(rt::getStatic(rt::resolveClass("gx.math.GxMath"), "distanceBetween"), rt::Args(bad)), rt::Error);
}

TEST_F(SpriteMath, AnglesAndVelocities) {
  auto a = pivotAt(10, 10), b = pivotAt(10, 20);
  EXPECT_DOUBLE_EQ(GxAngle::angleBetween(a, b, true), 90);  // down on screen
  EXPECT_DOUBLE_EQ(GxAngle::angleBetween(a, b), M_PI / 2);
  EXPECT_DOUBLE_EQ(GxAngle::angleBetweenPoint(a, GxPoint::weak(0, 10), true), 180);

  a->facing = GxSprite::UP;
  auto v = GxVelocity::velocityFromFacing(a, 10);
  // Screen y grows downwards, so facing up gives a negative y.
  EXPECT_NEAR(v->x, 0, 1e-12);
  EXPECT_NEAR(v->y, -10, 1e-12);
  v->put();

  GxVelocity::moveTowardsObject(a, b, 30);
  EXPECT_NEAR(a->velocity->x, 0, 1e-12);
  EXPECT_NEAR(a->velocity->y, 30, 1e-12);
  // With a time: the truncated distance over the seconds, truncated.
  auto far = pivotAt(110.9, 10);
  GxVelocity::moveTowardsObject(a, far, 60, 500);
  // The pivots are 100.9 apart, cut to 100; over 0.5 seconds that is 200. The speed of 60 plays no
  // part once a time is given.
  EXPECT_DOUBLE_EQ(a->velocity->x, 200);
  auto target = GxPoint::weak(10, 110.9);
  GxVelocity::moveTowardsPoint(a, target, 60, 500);
  EXPECT_NEAR(a->velocity->y, 200, 1e-9);
  EXPECT_TRUE(PointAccess::_inPool(*target));

  a->velocity->set(5, 5);
  GxVelocity::accelerateFromAngle(a, M_PI, 100, 50, false);
  EXPECT_EQ(a->velocity->x, 5);
  EXPECT_DOUBLE_EQ(a->acceleration->x, -100);
  // The limit is a magnitude: it stays positive although the acceleration points left.
  EXPECT_DOUBLE_EQ(a->maxVelocity->x, 50);
  GxVelocity::accelerateTowardsObject(a, b, 100, 50);
  // Without the final false the old velocity of (5, 5) is cleared first.
  EXPECT_EQ(a->velocity->x, 0);
  EXPECT_NEAR(a->acceleration->y, 100, 1e-9);
  EXPECT_NEAR(a->maxVelocity->y, 50, 1e-9);
  EXPECT_NEAR(a->maxVelocity->x, 0, 1e-9);
}
