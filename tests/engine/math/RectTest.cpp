/*
 * Tests a pooled rectangle: its recycling rules, overlap and union geometry, edge setters,
 * rounding and by-name access. Rectangles come from get() or weak(); a weak one passed as an
 * argument goes back to the pool during the call, so a test that looks at it afterwards holds its
 * own Ref. The pool is shared by the tests, and the pool flags are read through RectAccess.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/GxRect.h"
#include "runtime/Reflect.h"
#include "tests/engine/math/access/GxPointAccess.h"
#include "tests/engine/math/access/GxRectAccess.h"

using gxtest::PointAccess;

using gx::GxPoint;
using gx::GxRect;
using rt::Ref;
using RectAccess = gxtest::Access<GxRect>;

namespace {
void expectRect(const Ref<GxRect>& r, double x, double y, double w, double h) {
  EXPECT_EQ(r->x, x);
  EXPECT_EQ(r->y, y);
  EXPECT_EQ(r->width, w);
  EXPECT_EQ(r->height, h);
}
}  // namespace

TEST(RectPool, PutThenGetAndWeakArgumentsGoBack) {
  Ref<GxRect> r = GxRect::weak(1, 2, 3, 4);
  EXPECT_TRUE(RectAccess::_weak(*r));
  r->put();
  // The second put must do nothing, otherwise the pool would hold one object twice and hand it to
  // two owners.
  r->put();
  Ref<GxRect> again = GxRect::get();
  EXPECT_EQ(again, r);
  EXPECT_FALSE(RectAccess::_weak(*again) || RectAccess::_inPool(*again));
  expectRect(again, 0, 0, 0, 0);

  Ref<GxRect> a = GxRect::get(0, 0, 10, 10);
  Ref<GxRect> w = GxRect::weak(5, 5, 10, 10);
  EXPECT_TRUE(a->overlaps(w));
  EXPECT_TRUE(RectAccess::_inPool(*w));
  // The pool hands out the rectangle released last, which shows that overlaps really returned w.
  EXPECT_EQ(GxRect::get(), w);
}

TEST(Rect, OverlapsAndContains) {
  Ref<GxRect> a = GxRect::get(0, 0, 10, 10);
  EXPECT_TRUE(a->overlaps(GxRect::weak(5, 5, 10, 10)));
  // A rectangle without area still overlaps when it lies inside.
  EXPECT_TRUE(a->overlaps(GxRect::weak(5, 5, 0, 0)));
  EXPECT_FALSE(a->overlaps(GxRect::weak(10, 0, 5, 5)));  // touches the right edge only
  EXPECT_TRUE(a->containsPoint(GxPoint::weak(10, 10)));
  EXPECT_FALSE(a->containsPoint(GxPoint::weak(10, 10.5)));
}

TEST(Rect, Intersection) {
  Ref<GxRect> a = GxRect::get(0, 0, 10, 10);
  expectRect(a->intersection(GxRect::weak(5, 5, 10, 10)), 5, 5, 5, 5);
  expectRect(a->intersection(GxRect::weak(10, 0, 5, 5)), 0, 0, 0, 0);
  // Without an overlap, a rectangle passed in for the result comes back untouched, while the call
  // above without one yields zeros.
  Ref<GxRect> kept = GxRect::weak(1, 2, 3, 4);
  Ref<GxRect> out = a->intersection(GxRect::weak(10, 0, 5, 5), kept);
  EXPECT_EQ(out, kept);
  expectRect(out, 1, 2, 3, 4);
  EXPECT_FALSE(RectAccess::_inPool(*kept));  // the result is never released
}

TEST(Rect, UnionsAndTwoPoints) {
  expectRect(Ref<GxRect>(GxRect::get(0, 0, 10, 10)->union_(GxRect::weak(20, 20, 5, 5))), 0, 0, 25, 25);
  expectRect(Ref<GxRect>(GxRect::get(0, 0, 10, 10)->unionWithPoint(GxPoint::weak(-5, 3))), -5, 0, 15, 10);
  // The corners come in no particular order: the smaller x and y, here 0 and 0, become the origin.
  Ref<GxPoint> p1 = GxPoint::weak(10, 0), p2 = GxPoint::weak(0, 10);
  expectRect(Ref<GxRect>(GxRect::get()->fromTwoPoints(p1, p2)), 0, 0, 10, 10);
  EXPECT_TRUE(PointAccess::_inPool(*p1) && PointAccess::_inPool(*p2));
  Ref<GxRect> n = GxRect::get(0, 0, 10, 10);
  n->union_(GxRect::weak(NAN, 0, 1, 1));
  EXPECT_TRUE(std::isnan(n->x));
}

TEST(Rect, EdgesEmptinessRounding) {
  Ref<GxRect> r = GxRect::get(0, 0, 10, 10);
  // Moving the left or top edge keeps the opposite one in place: left 2 with right still 10 leaves
  // width 8.
  r->set_left(2);
  expectRect(r, 2, 0, 8, 10);
  r->set(0, 0, 10, 10);
  r->set_right(4);
  EXPECT_EQ(r->width, 4);
  r->set(0, 0, 10, 10);
  r->set_top(-5);
  expectRect(r, 0, -5, 10, 15);
  EXPECT_TRUE(GxRect::get(0, 0, 0, 7)->get_isEmpty());
  // A negative size does not count as empty, unlike the zero width above.
  EXPECT_FALSE(GxRect::get(0, 0, -1, 5)->get_isEmpty());
  // Halves round upwards, also below zero: -1.5 becomes -1 and -0.5 becomes 0.
  Ref<GxRect> n = GxRect::get(-1.5, 2.5, 0.5, -0.5);
  n->round();
  expectRect(n, -1, 3, 1, 0);
  // Flooring goes through a 32-bit integer, so the 2^32 part wraps away and only 7 remains.
  Ref<GxRect> big = GxRect::get(4294967296.0 + 7.25, 0, 0, 0);
  big->floor();
  EXPECT_EQ(big->x, 7);
  EXPECT_TRUE(GxRect::get(0, 0, 1, 1)->equals(GxRect::weak(1e-7, 0, 1, 1 - 1e-7)));
}

TEST(Rect, TextFormAndByName) {
  EXPECT_EQ(GxRect::get(1, 2, 3, 4)->toString(), "(x: 1 | y: 2 | w: 3 | h: 4)");
  rt::Value r(GxRect::get(0, 0, 10, 10));
  rt::Value arg[] = {rt::Value(GxRect::weak(20, 20, 5, 5))};
  rt::callMethod(r, "union", rt::Args(arg));
  EXPECT_EQ(rt::getProperty(r, "right"), rt::Value(25));
  EXPECT_EQ(rt::getProperty(r, "isEmpty"), rt::Value(false));
  // The union above spans 0..25, so moving the left edge to 5 must leave width 20.
  rt::setProperty(r, "left", rt::Value(5));
  EXPECT_EQ(rt::field(r, "width"), rt::Value(20));
}
