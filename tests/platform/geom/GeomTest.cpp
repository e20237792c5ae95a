/*
 * Checks the arithmetic of the geometry classes with small numbers that can be followed by hand,
 * both through direct calls and through the reflection layer. Tests that look classes up by name
 * call bootGeom before doing so. Transform results are compared with a tolerance where
 * trigonometry or an inverse is involved, and exactly elsewhere.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/geom/Boot.h"
#include "platform/geom/ColorTransform.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Reflect.h"

using platform::Matrix;

TEST(Matrix, RotateQuarterTurn) {
  auto m = rt::New<Matrix>();
  // A positive angle turns the x axis towards the y axis. The tolerance is needed because the
  // cosine of M_PI / 2 is not exactly zero.
  m->rotate(M_PI / 2);
  auto p = m->transformPoint(rt::New<platform::Point>(1, 0));
  EXPECT_NEAR(p->x, 0, 1e-12);
  EXPECT_NEAR(p->y, 1, 1e-12);
}

TEST(Matrix, OperationsApplyAfterTheMatrix) {
  auto m = rt::New<Matrix>();
  m->translate(10, 0);
  m->scale(2, 3);  // translation is scaled too
  // (1, 1) is first moved to (11, 1), then scaled to (22, 3); scaling first would give 12 for x.
  EXPECT_EQ(m->transformX(1, 1), 22);
  EXPECT_EQ(m->transformY(1, 1), 3);
  auto n = rt::New<Matrix>(2, 0, 0, 2, 0, 0);
  auto t = rt::New<Matrix>(1, 0, 0, 1, 5, 7);
  n->concat(t);  // scale, then translate
  // 1 * 2 + 5 is 7 and 1 * 2 + 7 is 9.
  EXPECT_EQ(n->transformX(1, 1), 7);
  EXPECT_EQ(n->transformY(1, 1), 9);
}

TEST(Matrix, InvertRoundTripsAndSingularIsDocumented) {
  auto m = rt::New<Matrix>(2, 1, -1, 3, 4, 5);
  auto inv = m->clone();
  inv->invert();
  double x = m->transformX(3, -2), y = m->transformY(3, -2);
  EXPECT_NEAR(inv->transformX(x, y), 3, 1e-12);
  EXPECT_NEAR(inv->transformY(x, y), -2, 1e-12);
  // The determinant is 1 * 4 - 2 * 2 = 0, so there is no inverse. The result has a and d at zero
  // and the translation negated, with no division by zero.
  auto s = rt::New<Matrix>(1, 2, 2, 4, 3, 4);
  s->invert();
  EXPECT_EQ(s->a, 0);
  EXPECT_EQ(s->d, 0);
  EXPECT_EQ(s->tx, -3);
  EXPECT_EQ(s->ty, -4);
}

TEST(Matrix, GradientBox) {
  auto m = rt::New<Matrix>();
  m->createGradientBox(100, 50);
  // The gradient's own space runs from -819.2 to 819.2, and the matrix stretches that span over
  // the box.
  EXPECT_NEAR(m->transformX(-819.2, 0), 0, 1e-9);
  EXPECT_NEAR(m->transformX(819.2, 0), 100, 1e-9);
  m->createGradientBox(100, 50, M_PI / 2);
  EXPECT_NEAR(m->transformY(-819.2, 0), 0, 1e-9);
  EXPECT_NEAR(m->transformY(819.2, 0), 50, 1e-9);
}

TEST(Geom, ReachableByName) {
  platform::bootGeom();
  rt::Value m = rt::createInstance(rt::resolveClass("stagekit.geom.Matrix"), {});
  EXPECT_EQ(rt::field(m, "a").asNumber(), 1);
  EXPECT_EQ(rt::field(m, "d").asNumber(), 1);
  rt::Value r = rt::createInstance(rt::resolveClass("stagekit.geom.Rectangle"),
                                   std::vector<rt::Value>{rt::Value(1), rt::Value(2), rt::Value(3), rt::Value(4)});
  EXPECT_EQ(rt::getProperty(r, "right").asNumber(), 4);
  // Moving the left edge keeps the right one at 4, so the width grows from 3 to 4.
  rt::setProperty(r, "left", rt::Value(0));
  EXPECT_EQ(rt::field(r, "width").asNumber(), 4);
  EXPECT_TRUE(rt::field(r, "right").isNull());  // a property: accessors only
}

TEST(Rectangle, EmptinessAndIntersection) {
  auto a = rt::New<platform::Rectangle>(0, 0, 10, 10);
  EXPECT_TRUE(a->intersects(rt::New<platform::Rectangle>(5, 5, 10, 10)));
  // Rectangles that only share the edge at x = 10 do not intersect.
  EXPECT_FALSE(a->intersects(rt::New<platform::Rectangle>(10, 0, 5, 5)));
  auto i = a->intersection(rt::New<platform::Rectangle>(5, 5, 10, 10));
  EXPECT_EQ(i->x, 5);
  EXPECT_EQ(i->width, 5);
  // Comparisons with NaN are false, so a bare "width <= 0" would not report this one as empty.
  EXPECT_TRUE(rt::New<platform::Rectangle>(0, 0, std::nan(""), 5)->isEmpty());
}

TEST(ColorTransform, ConcatAndColor) {
  auto ct = rt::New<platform::ColorTransform>(0.5, 1, 1, 1, 10, 0, 0, 0);
  // The argument's transform acts first and the existing one second, hence 0.5 * 0.5 for the
  // multiplier.
  ct->concat(rt::New<platform::ColorTransform>(0.5, 1, 1, 0.8, 20, 0, 0, 0));
  EXPECT_EQ(ct->redMultiplier, 0.25);
  EXPECT_EQ(ct->redOffset, 20);  // 20 * 0.5 + 10
  EXPECT_EQ(ct->alphaMultiplier, 0.8);
  ct->set_color(0x102030);
  EXPECT_EQ(ct->get_color(), 0x102030);
  EXPECT_EQ(ct->redMultiplier, 0);
}

TEST(Matrix, GradientBoxOtherAnglesTurnAboutTheCentre) {
  auto m = rt::New<Matrix>();
  m->createGradientBox(100, 50, M_PI, 10, 20);
  // Half a turn runs the gradient right to left, still centred on the box.
  EXPECT_NEAR(m->transformX(-819.2, 0), 110, 1e-9);
  EXPECT_NEAR(m->transformX(819.2, 0), 10, 1e-9);
  // The box spans y 20 to 70, so its centre is at 45.
  EXPECT_NEAR(m->transformY(0, 0), 45, 1e-9);
}

TEST(Geom, CopyFromByNameAndNullArguments) {
  platform::bootGeom();
  auto p = rt::New<platform::Point>(1, 2);
  rt::Value q = rt::createInstance(rt::resolveClass("stagekit.geom.Point"), {});
  rt::callMethod(q, "copyFrom", std::vector<rt::Value>{rt::Value(p)});
  EXPECT_EQ(rt::field(q, "y").asNumber(), 2);
  rt::callMethod(q, "copyFrom", std::vector<rt::Value>{rt::Value()});  // null: unchanged
  EXPECT_EQ(rt::field(q, "x").asNumber(), 1);
  auto m = rt::New<Matrix>(2, 0, 0, 2, 1, 1);
  // A null argument leaves the matrix as it was.
  m->concat(nullptr);
  EXPECT_EQ(m->a, 2);
}
