// Motion and path tweens moving an object.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TweenFixture.h"
#include "engine/render/GxObject.h"
#include "engine/tweens/CircularMotion.h"
#include "engine/tweens/CubicMotion.h"
#include "engine/tweens/LinearMotion.h"
#include "engine/tweens/LinearPath.h"
#include "engine/tweens/QuadMotion.h"
#include "engine/tweens/QuadPath.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/engine/tweens/access/GxTweenManagerAccess.h"
#include "tests/engine/tweens/access/LinearPathAccess.h"
#include "tests/engine/tweens/access/QuadPathAccess.h"

using gxtest::LinearPathAccess;
using gxtest::QuadPathAccess;
using gxtest::TweenManagerAccess;
using gxtest::errorOf;
using gxtest::opts;
using rt::Value;

namespace {

// Gives the cases blank objects and fresh point lists; time moves when a case calls
// manager->update with seconds.
class MotionTest : public gxtest::TweenTest {
 protected:
  // A new object stands at (0, 0), so a motion that starts elsewhere shows whether it has written
  // to the object.
  rt::Ref<gx::GxObject> object() { return rt::New<gx::GxObject>(); }
  // Makes a new point for each pair and keeps their order. Lists do not share points, which the
  // pool count in a later case depends on.
  static rt::Ref<rt::Array> pointList(std::initializer_list<std::pair<double, double>> xy) {
    auto a = rt::New<rt::Array>();
    for (auto [x, y] : xy) a->push(Value(rt::New<gx::GxPoint>(x, y)));
    return a;
  }
};

// Works on objects and on motions, as both have x and y. The argument is evaluated twice, so pass
// a variable and not a call that creates something.
#define EXPECT_AT(obj, ex, ey)        \
  do {                                \
    EXPECT_NEAR((obj)->x, ex, 1e-9);  \
    EXPECT_NEAR((obj)->y, ey, 1e-9);  \
  } while (0)

TEST_F(MotionTest, LinearTrailsByOneUpdateAndEndsOnTheEnd) {
  auto o = object();
  auto m = manager->linearMotion(o, 0, 0, 100, 0, 1);
  EXPECT_TRUE(o->immovable);
  manager->update(0.5);
  EXPECT_AT(o, 0, 0);
  // The motion has already computed the half-way point, but the object still has the previous one.
  EXPECT_EQ(m->x, 50);
  manager->update(0.5);
  // Completion puts the object on the end point, so the one-update lag does not leave it at 50.
  EXPECT_AT(o, 100, 0);
  EXPECT_FALSE(o->immovable);  // given back by onEnd
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());

  // With false the last number is a speed: the distance from (0, 0) to (30, 40) is 50, and 50 / 10
  // gives 5 seconds.
  EXPECT_EQ(manager->linearMotion(object(), 0, 0, 30, 40, 10, false)->duration, 5);
  // Speed forms that cannot move: equal points, a speed of 0 or below.
  for (double speed : {10.0, 0.0, -5.0}) {
    auto still = object();
    // Speed 10 is paired with equal points; 0 and -5 get a real distance of 43, so there the speed
    // alone is what prevents movement.
    auto t = manager->linearMotion(still, 7, 7, speed == 10.0 ? 7 : 50, 7, speed, false);
    EXPECT_EQ(t->duration, 0) << speed;
    EXPECT_FALSE(t->active) << speed;
    manager->update(0.5);
    EXPECT_AT(still, 0, 0);
    // The flag was set on creation and stays set, because this motion does not run to an end that
    // would give it back.
    EXPECT_TRUE(still->immovable);
  }
}

TEST_F(MotionTest, StartDelayHoldsTheStartPoint) {
  auto o = object();
  manager->linearMotion(o, 10, 20, 100, 20, 1, true, opts({{"startDelay", Value(0.5)}}));
  manager->update(0.25);
  EXPECT_AT(o, 10, 20);
  // The two steps add up to exactly the 0.5 s delay, so no travel time has passed yet.
  manager->update(0.25);
  EXPECT_AT(o, 10, 20);
}

TEST_F(MotionTest, CurvesAndCircle) {
  auto quad = manager->quadMotion(object(), 0, 0, 50, 100, 100, 0, 1);
  EXPECT_NEAR(quad->get_distance(), 147.894285754, 1e-9);
  // A speed equal to the curve's length must give a duration of one second.
  EXPECT_NEAR(manager->quadMotion(object(), 0, 0, 50, 100, 100, 0, 147.894285754, false)->duration, 1, 1e-9);

  auto cubic = manager->cubicMotion(object(), 0, 0, 10, 40, 90, 80, 100, 0, 1);
  manager->update(0.5);
  // At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, which gives (50, 45).
  EXPECT_AT(cubic, (0 + 3 * 10 + 3 * 90 + 100) / 8.0, (0 + 3 * 40 + 3 * 80 + 0) / 8.0);

  struct Case { bool clockwise; double x, y; };
  for (Case c : {Case{true, 150, 100}, Case{false, 50, 100}}) {
    auto o = object();
    auto circle = manager->circularMotion(o, 100, 100, 50, 90, c.clockwise, 2);
    // Angle 90 on a radius of 50 lies above the centre, since y grows downwards: 100 - 50 = 50.
    EXPECT_AT(circle, 100, 50);
    // A quarter of the 2 s turn: clockwise leads to the right of the centre, the other way to the
    // left.
    manager->update(0.5);
    EXPECT_AT(circle, c.x, c.y);
    EXPECT_NEAR(circle->angle, c.clockwise ? 0 : -3.141592653589793, 1e-12);
    manager->update(1.5);
    // The full turn ends where it started, in both directions.
    EXPECT_AT(o, 100, 50);
  }
  EXPECT_NEAR(manager->circularMotion(object(), 0, 0, 10, 0, true, 1)->get_circumference(), 62.83185307179586, 1e-12);
}

TEST_F(MotionTest, ImmovableAndTargets) {
  auto already = object();
  already->set_immovable(true);
  auto m = manager->linearMotion(already, 0, 0, 1, 0, 1);
  // A null field matches any motion of the object; a named field matches for x but not for alpha.
  EXPECT_TRUE(m->isTweenOf(Value(already), Value()));
  EXPECT_TRUE(m->isTweenOf(Value(already), Value("x")));
  EXPECT_FALSE(m->isTweenOf(Value(already), Value("alpha")));
  EXPECT_FALSE(m->isTweenOf(Value(object()), Value()));
  m->cancel();
  // The object was immovable before the motion began, so ending the motion must not clear the
  // flag.
  EXPECT_TRUE(already->immovable);

  // destroy (a state switch) keeps the flag; the later onEnd touches nothing.
  auto o = object();
  auto t = manager->linearMotion(o, 0, 0, 1, 0, 1);
  manager->clear();
  EXPECT_TRUE(o->immovable);
  t->cancel();
  EXPECT_TRUE(o->immovable);

  // Cancelled from its own onUpdate: nothing more is written.
  auto moved = object();
  manager->linearMotion(moved, 0, 0, 100, 0, 1,
                        true, opts({{"onUpdate", Value(rt::fn([](rt::Args a) {
                                       a[0].as<gx::GxTween>()->cancel();
                                       return Value();
                                     }))}}));
  manager->update(0.5);
  EXPECT_AT(moved, 0, 0);
  // This step is the telling one: a motion still running would finish here and put the object on
  // 100, whereas after the first step even an uncancelled one leaves it at 0.
  manager->update(0.5);
  EXPECT_AT(moved, 0, 0);
  // A motion without an object only computes its point.
  auto none = manager->linearMotion(nullptr, 0, 0, 10, 0, 1);
  manager->update(0.5);
  EXPECT_EQ(none->x, 5);
}

TEST_F(MotionTest, LinearPath) {
  auto o = object();
  auto path = manager->linearPath(o, pointList({{0, 0}, {100, 0}, {100, 50}}), 1.5);
  EXPECT_EQ(path->distance, 150);
  ASSERT_EQ(LinearPathAccess::_pointT(*path).size(), 3u);
  // The entries are shares of the whole length at each point: 100 of 150 at the corner, then 1 at
  // the end.
  EXPECT_NEAR(LinearPathAccess::_pointT(*path)[1], 2.0 / 3, 1e-15);
  EXPECT_EQ(LinearPathAccess::_pointT(*path)[2], 1);
  manager->update(0.75);  // scale 0.5
  EXPECT_AT(o, 75, 0);    // on the new point in the same update
  manager->update(0.45);  // scale 0.8
  // 1.2 s of 1.5 s is 120 units: 100 along the first segment and 20 down the second.
  EXPECT_AT(o, 100, 20);
  EXPECT_EQ(manager->linearPath(object(), pointList({{0, 0}, {100, 0}, {100, 50}}), 100, false)->duration, 1.5);

  auto back = object();
  // Type 24 travels the same list from the last point to the first.
  manager->linearPath(back, pointList({{0, 0}, {100, 0}, {100, 50}}), 1.5, true, opts({{"type", Value(24)}}));
  manager->update(0.25);
  // A sixth of 150 is 25 units, so y goes from 50 to 25.
  EXPECT_AT(back, 100, 50 - 50 * (0.25 / 1.5) * 3);  // first third of the way: along the last segment
  manager->update(0.5);
  // Half the way is 75 units: 50 use up the last segment and 25 come off the first, which leaves x
  // at 75.
  EXPECT_AT(back, 100 - 100 * ((0.75 - 0.5) / 1.0), 0);
  manager->update(0.75);
  EXPECT_AT(back, 0, 0);

  EXPECT_EQ(errorOf([&] { manager->linearPath(object(), pointList({{1, 1}}), 1); }),
            "A LinearPath must have at least 2 points to operate.");
  auto three = manager->linearPath(object(), pointList({{0, 0}, {1, 0}, {2, 0}}), 1);
  // An index past the end gives the last point and a negative one gives none, but an empty path
  // raises an error.
  EXPECT_EQ(three->getPoint(5), three->points[2]);
  EXPECT_FALSE(three->getPoint(-1));
  EXPECT_EQ(errorOf([&] { rt::New<gx::LinearPath>()->getPoint(0); }), "No points have been added to the path yet.");
}

TEST_F(MotionTest, AForwardPathFollowsItsScaleThroughTheLoopDelay) {
  // A looping run restarts with a small scale: during the loop delay the
  // object goes back to the start of the travel, as the update places it.
  for (bool quad : {false, true}) {
    SCOPED_TRACE(quad ? "QuadPath" : "LinearPath");
    auto o = object();
    auto options = opts({{"type", Value(gx::GxTween::LOOPING)}, {"loopDelay", Value(0.5)}});
    // The control point lies in the middle of a straight line, so the quadratic path covers the
    // same 100 units evenly and both kinds share the expected numbers.
    if (quad) manager->quadPath(o, pointList({{0, 0}, {50, 0}, {100, 0}}), 1, true, options);
    else manager->linearPath(o, pointList({{0, 0}, {100, 0}}), 1, true, options);
    manager->update(0.5);
    EXPECT_AT(o, 50, 0);
    manager->update(0.5);  // the run ends and restarts into its delay
    manager->update(0.25);
    EXPECT_AT(o, 0, 0);
    // 0.75 s have passed since the restart, of which 0.5 s were delay.
    manager->update(0.5);  // 0.25 s into the second run
    EXPECT_AT(o, 25, 0);
    // Removes the looping tween, which would otherwise keep running into the next round.
    manager->clear();
  }
}

TEST_F(MotionTest, QuadPath) {
  auto o = object();
  auto path = manager->quadPath(o, pointList({{0, 0}, {50, 100}, {100, 0}, {150, -100}, {200, 0}}), 2);
  // Five points make two curves, because the middle point ends one and starts the next.
  EXPECT_EQ(QuadPathAccess::_numSegs(*path), 2);
  ASSERT_EQ(QuadPathAccess::_curveT(*path).size(), 3u);
  EXPECT_EQ(QuadPathAccess::_curveT(*path)[0], 0);
  // The second curve mirrors the first, so both have the same length and the border falls at one
  // half.
  EXPECT_NEAR(QuadPathAccess::_curveT(*path)[1], 0.5, 1e-12);
  EXPECT_EQ(QuadPathAccess::_curveT(*path)[2], 1);
  manager->update(0.5);  // scale 0.25: half-way along the first curve
  // At t = 0.5 the control point weighs one half: x = 25 + 25 and y = 0.5 * 100.
  EXPECT_AT(o, 50, 50);
  manager->update(1.5);
  EXPECT_AT(o, 200, 0);
  const char* text = "A QuadPath must have at least 3 points to operate and number of points must be a odd.";
  // An even count and too few points are refused with the same text.
  EXPECT_EQ(errorOf([&] { manager->quadPath(object(), pointList({{0, 0}, {1, 0}, {2, 0}, {3, 0}}), 1); }), text);
  EXPECT_EQ(errorOf([&] { manager->quadPath(object(), pointList({{0, 0}}), 1); }), text);
}

TEST_F(MotionTest, DestroyPutsEveryPathPointBackOnce) {
  auto pool = gx::GxPoint::_pool;
  auto path = manager->linearPath(object(), pointList({{0, 0}, {100, 0}, {100, 50}}), 1);
  auto quad = manager->quadPath(object(), pointList({{0, 0}, {50, 100}, {100, 0}}), 1);
  // Moves both paths off their start, so they are cleared in mid-travel, when they may hold extra
  // references to their points.
  manager->update(0.5);
  const int32_t before = pool->get_length();
  manager->clear();
  // Three points from each path. A larger rise would mean that a point reached the pool twice, and
  // two later users could then share it.
  EXPECT_EQ(pool->get_length(), before + 6);
  EXPECT_FALSE(LinearPathAccess::_last(*path) || LinearPathAccess::_prevPoint(*path) ||
               LinearPathAccess::_nextPoint(*path));
  EXPECT_FALSE(QuadPathAccess::_a(*quad) || QuadPathAccess::_b(*quad) || QuadPathAccess::_c(*quad));
  EXPECT_TRUE(path->points.empty());
}

TEST_F(MotionTest, OpenPathCasesNeverWriteNaN) {
  auto finite = [](const rt::Ref<gx::GxObject>& o) { return std::isfinite(o->x) && std::isfinite(o->y); };
  // All points equal, and a segment of length 0.
  auto same = object();
  // The total length is 0, so shares of the length cannot come from a plain division.
  manager->linearPath(same, pointList({{5, 5}, {5, 5}, {5, 5}}), 1);
  auto zeroSeg = object();
  // Points one and two both lie at share 0, which leaves no width between them to divide by.
  manager->linearPath(zeroSeg, pointList({{0, 0}, {0, 0}, {10, 0}}), 1);
  auto quadSame = object();
  manager->quadPath(quadSame, pointList({{3, 3}, {3, 3}, {3, 3}}), 1, false);  // speed form, length 0
  auto straight = object();
  manager->quadPath(straight, pointList({{0, 0}, {50, 0}, {100, 0}}), 1);
  // Points added after setMotion wait for the next setMotion.
  auto late = object();
  auto lateTween = manager->linearPath(late, pointList({{0, 0}, {10, 0}}), 1);
  lateTween->addPoint(20, 0);
  // Five steps make 1.25 s, so the checks also cover an update after the 1 s motions have
  // finished.
  for (int i = 0; i < 5; ++i) {
    manager->update(0.25);
    for (const auto& o : {same, zeroSeg, straight, late}) EXPECT_TRUE(finite(o)) << i;
  }
  EXPECT_AT(same, 5, 5);
  EXPECT_AT(zeroSeg, 10, 0);
  EXPECT_AT(straight, 100, 0);
  // The end is still 10: the point added at 20 does not count for this run.
  EXPECT_AT(late, 10, 0);
  EXPECT_AT(quadSame, 0, 0);  // duration 0: never moved

  // A backward path waits on its last point during the delay, then travels.
  auto back = object();
  manager->linearPath(back, pointList({{0, 0}, {100, 0}, {100, 50}}), 1.5, true,
                      opts({{"type", Value(24)}, {"startDelay", Value(0.5)}}));
  manager->update(0.25);
  EXPECT_AT(back, 100, 50);
  manager->update(0.25 + 0.75);  // past the delay, half-way
  // 0.5 s of the time went to the delay and 0.75 s of 1.5 s to the travel: 50 units up the last
  // segment and 25 along the first.
  EXPECT_AT(back, 100 - 25, 0);
  // The total is now 2.25 s against 2 s of delay and travel; the excess must not carry the object
  // past the first point.
  manager->update(1);
  EXPECT_AT(back, 0, 0);
}

TEST_F(MotionTest, FactoriesByNameThroughTheGlobalManager) {
  // The static factories add to the global manager, so it is set to the fixture's own, whose list
  // is checked below.
  gx::GxTween::globalManager = manager;
  const Value cls = rt::resolveClass("gx.tweens.GxTween");
  auto o = object();
  const Value ov(o), points(pointList({{0, 0}, {10, 10}, {20, 0}}));
  struct Call { const char* name; std::vector<Value> args; const char* made; };
  // The arguments stop before the duration, so each call has to fill in the default itself.
  const Call calls[] = {
      {"linearMotion", {ov, Value(0), Value(0), Value(10), Value(0)}, "gx.tweens.motion.LinearMotion"},
      {"quadMotion", {ov, Value(0), Value(0), Value(5), Value(5), Value(10), Value(0)}, "gx.tweens.motion.QuadMotion"},
      {"cubicMotion", {ov, Value(0), Value(0), Value(1), Value(1), Value(2), Value(2), Value(3), Value(0)},
       "gx.tweens.motion.CubicMotion"},
      {"circularMotion", {ov, Value(0), Value(0), Value(10), Value(0), Value(true)}, "gx.tweens.motion.CircularMotion"},
      {"linearPath", {ov, points}, "gx.tweens.motion.LinearPath"},
      {"quadPath", {ov, points}, "gx.tweens.motion.QuadPath"},
  };
  for (const Call& c : calls) {
    const Value t = rt::call(rt::getStatic(cls, c.name), c.args);
    ASSERT_TRUE(t.as<gx::Motion>()) << c.name;
    EXPECT_EQ(t.as<gx::Motion>()->classInfo().name(), c.made);
    EXPECT_EQ(t.as<gx::Motion>()->duration, 1) << c.name;  // the default
  }
  EXPECT_EQ(TweenManagerAccess::_tweens(*manager).size(), 6u);
  // Called without field paths, this cancels all six motions of the object.
  rt::call(rt::getStatic(cls, "cancelTweensOf"), {ov});
  EXPECT_TRUE(TweenManagerAccess::_tweens(*manager).empty());
  // Six motions held the same object at once, yet the flag returns to what it was before the first
  // of them.
  EXPECT_FALSE(o->immovable);
}

}  // namespace
