/*
 * Checks points in three roles: as pooled objects, as plain geometry, and as callback points that
 * report their changes. The pool tests follow one point through weak, put and get by its flags and
 * its identity, so their statements must keep their order. The geometry tests use rows or single
 * worked values. The callback tests record a tag per call in a CallLog and compare the count or
 * the sequence. The last test drives a point through reflection.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxCallbackPointAccess.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/math/access/GxRectAccess.h"

using gx::GxCallbackPoint;
using gx::GxPoint;
using rt::Ref;
using PointAccess = gxtest::Access<GxPoint>;
using CallbackAccess = gxtest::Access<GxCallbackPoint>;

TEST(PointPool, PutThenGetHandsOutTheSamePointNotWeak) {
  Ref<GxPoint> fresh = GxPoint::get();
  EXPECT_EQ(fresh->x, 0);
  EXPECT_FALSE(PointAccess::_weak(*fresh) || PointAccess::_inPool(*fresh));
  // Holding this reference keeps the object alive, so the identity check further down compares the
  // same point and not a new one at a reused address.
  Ref<GxPoint> p = GxPoint::weak(1, 2);
  EXPECT_EQ(p->x, 1);
  EXPECT_EQ(p->y, 2);
  EXPECT_TRUE(PointAccess::_weak(*p));
  p->put();
  EXPECT_TRUE(PointAccess::_inPool(*p));
  // Taken after the first put, so that a second entry for the same point would show as a longer
  // pool.
  int32_t available = GxPoint::_pool->get_length();
  p->put();  // a second put stores nothing
  EXPECT_EQ(GxPoint::_pool->get_length(), available);
  // Handing a point out resets it: the coordinates are the new ones and both the weak and the pool
  // flag are cleared.
  Ref<GxPoint> again = GxPoint::get(3, 4);
  EXPECT_EQ(again, p);
  EXPECT_FALSE(PointAccess::_weak(*again));
  EXPECT_FALSE(PointAccess::_inPool(*again));
  EXPECT_EQ(again->x, 3);
  // After one put and one get the point is handed out once, not twice.
  EXPECT_NE(GxPoint::get(), p);
}

TEST(PointPool, WeakArgumentsGoBackUnlessTheWeakFormIsUsed) {
  Ref<GxPoint> a = GxPoint::get(1, 1);
  Ref<GxPoint> w = GxPoint::weak(2, 3);
  // The sums run on: (1, 1) + (2, 3) is (3, 4), and the second add makes (5, 7). The point must
  // stay out of the pool after the first add, because it is used again.
  a->addPointWeak(w);
  EXPECT_FALSE(PointAccess::_inPool(*w));
  EXPECT_EQ(a->x, 3);
  a->addPoint(w);
  EXPECT_TRUE(PointAccess::_inPool(*w));
  EXPECT_EQ(a->y, 7);
  EXPECT_EQ(GxPoint::get(), w);  // the pool hands it out next

  Ref<GxPoint> owned = GxPoint::get(1, 0);
  a->addPoint(owned);  // not weak: stays with its owner
  EXPECT_FALSE(PointAccess::_inPool(*owned));
  // putWeak leaves a point that is not weak alone, so the owner can still use it.
  owned->putWeak();
  EXPECT_FALSE(PointAccess::_inPool(*owned));
}

TEST(Point, AngleBetweenTable) {
  // Zero points up the screen, where y is negative, and angles grow clockwise, so (1, 0) is 90.
  // The row (2, -1) expects 60 where exact trigonometry gives about 63.4: the method approximates,
  // and agrees with the exact angle on the axes and diagonals.
  struct Row {
    double x, y, angle;
  } rows[] = {{0, -1, 0}, {1, 0, 90}, {0, 1, 180}, {-1, 0, -90}, {1, -1, 45}, {-1, -1, -45}, {0, 0, 0}, {2, -1, 60}};
  Ref<GxPoint> origin = GxPoint::get();
  for (const Row& r : rows) {
    EXPECT_NEAR(origin->angleBetween(GxPoint::weak(r.x, r.y)), r.angle, 1e-12) << r.x << "," << r.y;
  }
}

TEST(Point, EqualityContainmentRotationDistance) {
  Ref<GxPoint> o = GxPoint::get();
  // The tolerance includes its limit: a difference of 1e-7 still counts as equal, and 2e-7 does
  // not.
  EXPECT_TRUE(o->equals(GxPoint::weak(1e-7, 0)));
  EXPECT_FALSE(o->equals(GxPoint::weak(2e-7, 0)));
  // The right and bottom edges belong to the area, so 10 is inside and 10.001 is not.
  EXPECT_TRUE(GxPoint::get(10, 5)->inCoords(0, 0, 10, 10));
  EXPECT_TRUE(GxPoint::get(5, 10)->inCoords(0, 0, 10, 10));
  EXPECT_FALSE(GxPoint::get(10.001, 5)->inCoords(0, 0, 10, 10));
  Ref<gx::GxRect> weakRect = gx::GxRect::weak(0, 0, 10, 10);
  EXPECT_TRUE(GxPoint::get(10, 10)->inRect(weakRect));
  EXPECT_FALSE(gxtest::Access<gx::GxRect>::_inPool(*weakRect));  // inRect does not release
  // With y pointing down, a positive quarter turn takes (1, 0) to (0, 1).
  Ref<GxPoint> p = GxPoint::get(1, 0);
  p->rotate(GxPoint::weak(0, 0), 90);
  EXPECT_NEAR(p->x, 0, 1e-9);
  EXPECT_NEAR(p->y, 1, 1e-9);
  EXPECT_EQ(o->distanceTo(GxPoint::weak(3, 4)), 5);
}

TEST(Point, RoundingGoesThrough32Bits) {
  // The expected pairs are for floor, ceil and round in that order. Halves round upwards, so -1.5
  // gives -1. Values beyond 32 bits wrap, so 4294967296 + 5.5 floors to 5, and NaN becomes the
  // smallest 32-bit integer.
  struct Row {
    double x, y;
    double fx, fy, cx, cy, rx, ry;
  } rows[] = {
      {-1.5, 2.5, -2, 2, -1, 3, -1, 3},
      {-2.5, 0, -3, 0, -2, 0, -2, 0},
      {4294967296.0 + 5.5, 0, 5, 0, 6, 0, 6, 0},
      {NAN, 0, -2147483648.0, 0, -2147483648.0, 0, -2147483648.0, 0},
  };
  for (const Row& r : rows) {
    // Each operation changes its point in place, so each needs a fresh one.
    Ref<GxPoint> f = GxPoint::get(r.x, r.y), c = GxPoint::get(r.x, r.y), n = GxPoint::get(r.x, r.y);
    f->floor();
    c->ceil();
    n->round();
    EXPECT_EQ(f->x, r.fx) << r.x;
    EXPECT_EQ(f->y, r.fy) << r.x;
    EXPECT_EQ(c->x, r.cx) << r.x;
    EXPECT_EQ(c->y, r.cy) << r.x;
    EXPECT_EQ(n->x, r.rx) << r.x;
    EXPECT_EQ(n->y, r.ry) << r.x;
  }
}

TEST(Point, CopiesAndTransform) {
  Ref<GxPoint> p = GxPoint::get(1.5, -2);
  Ref<GxPoint> copy = p->copyTo();
  EXPECT_NE(copy, p);
  EXPECT_EQ(copy->x, 1.5);
  EXPECT_EQ(copy->y, -2);
  Ref<platform::Point> kit = p->copyToFlash();
  EXPECT_EQ(kit->x, 1.5);
  // The sum is written into the argument, 1.5 + 1.5 = 3, and p keeps its own value for the
  // transform below.
  p->addToFlash(kit);
  EXPECT_EQ(kit->x, 3);
  auto m = rt::New<platform::Matrix>(2, 0, 0, 3, 10, 20);
  // The point itself is changed: x is 2 * 1.5 + 10 = 13 and y is 3 * -2 + 20 = 14.
  p->transform(m);
  EXPECT_EQ(p->x, 13);
  EXPECT_EQ(p->y, 14);
}

namespace {
// Counts the calls of each callback of a callback point.
struct CallLog {
  std::vector<char> calls;
  Ref<rt::Function> make(char tag) {
    // The function captures the log by address, so the log must outlive the point that holds the
    // callback and must not be moved.
    return rt::fn([this, tag](rt::Args a) {
      EXPECT_TRUE(a.size() == 1 && a[0].as<GxPoint>());
      calls.push_back(tag);
      return rt::Value();
    });
  }
};
}  // namespace

// A lone callback stands in for the other two, so set(3, 4) calls it three times, for x, for y and
// for both, taking the count from 2 to 5. The add then goes through two setters and makes 7.
TEST(CallbackPoint, OnlyAnXCallbackServesAllThree) {
  CallLog log;
  auto p = rt::New<GxCallbackPoint>(log.make('x'));
  EXPECT_TRUE(log.calls.empty());  // the constructor calls none
  p->set_x(1);
  EXPECT_EQ(log.calls.size(), 1u);
  p->set_y(2);
  EXPECT_EQ(log.calls.size(), 2u);
  p->set(3, 4);
  EXPECT_EQ(log.calls.size(), 5u);
  p->add(1, 1);  // arithmetic goes through the setters too
  EXPECT_EQ(log.calls.size(), 7u);
}

TEST(CallbackPoint, ThreeCallbacksEachOncePerSetAndNeverPooled) {
  CallLog log;
  auto p = rt::New<GxCallbackPoint>(log.make('x'), log.make('y'), log.make('b'));
  p->set_y(1);
  EXPECT_EQ(log.calls, std::vector<char>({'y'}));
  log.calls.clear();
  p->set(1, 2);
  // The callback for both coordinates comes last, once x and y have each been reported.
  EXPECT_EQ(log.calls, std::vector<char>({'x', 'y', 'b'}));
  // Putting a callback point does nothing, so it cannot be handed out later as a plain point with
  // its callbacks still attached.
  p->put();
  EXPECT_FALSE(PointAccess::_inPool(*p));
  // Destroying drops the three function references, which releases whatever they hold.
  p->destroy();
  EXPECT_FALSE(CallbackAccess::_setXCallback(*p) || CallbackAccess::_setYCallback(*p) ||
               CallbackAccess::_setXYCallback(*p));
}

TEST(Point, ByName) {
  rt::Value cls = rt::resolveClass("gx.math.GxPoint");
  rt::Value getArgs[] = {rt::Value(1.5), rt::Value(2)};
  rt::Value p = rt::call(rt::getStatic(cls, "get"), rt::Args(getArgs));
  ASSERT_TRUE(p.as<GxPoint>());
  EXPECT_EQ(rt::getProperty(p, "x"), rt::Value(1.5));
  // The write goes to the same object that the typed pointer reads on the next line.
  rt::setProperty(p, "y", rt::Value(7));
  EXPECT_EQ(p.as<GxPoint>()->y, 7);
  EXPECT_EQ(rt::callMethod(p, "toString", {}), rt::Value("(x: 1.5 | y: 7)"));
  // An empty value stands for a null point.
  rt::Value none[] = {rt::Value()};
  EXPECT_THROW(rt::callMethod(p, "addPoint", rt::Args(none)), rt::Error);  // a missing point is refused
  EXPECT_FALSE(rt::getStatic(cls, "pool").isNull());
}
