/*
 * Checks how a display object's position, rotation, scale and alpha combine with those of its
 * parent, on small sprite trees that are not placed on a stage. Tests write fields or call
 * setters, then compare derived values such as global points, bounds and multiplied alpha. Exact
 * equality is used where the arithmetic should come out even, and a tolerance where sines and
 * cosines take part.
 */
#include "StageFixture.h"

using namespace platform;

namespace {
rt::Ref<Point> pt(double x, double y) { return rt::New<Point>(x, y); }
}  // namespace

TEST(DisplayTransform, ChildOriginGoesThroughParentRotationAndScale) {
  auto parent = rt::New<Sprite>();
  // The child's (10, 0) is scaled to (20, 0), turned by 90 degrees to (0, 20), then moved by (100,
  // 50), which gives (100, 70).
  parent->x = 100, parent->y = 50, parent->rotation = 90, parent->scaleX = parent->scaleY = 2;
  auto child = rt::New<Sprite>();
  child->x = 10;
  parent->addChild(child);
  auto origin = child->localToGlobal(pt(0, 0));
  EXPECT_EQ(origin->x, 100);
  EXPECT_EQ(origin->y, 70);
}

TEST(DisplayTransform, GlobalToLocalUndoesLocalToGlobal) {
  auto outer = rt::New<Sprite>(), inner = rt::New<Sprite>();
  // Rotation with unequal scales skews the inner sprite, so the way back needs a real matrix
  // inverse.
  outer->x = -30, outer->y = 12.5, outer->rotation = 33, outer->scaleX = 1.5, outer->scaleY = 0.5;
  inner->x = 7, inner->y = -3, inner->rotation = -71, inner->scaleX = 3;
  outer->addChild(inner);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, -4.0}, {123.25, 77.5}}) {
    auto back = inner->globalToLocal(inner->localToGlobal(pt(x, y)));
    EXPECT_NEAR(back->x, x, 1e-9);
    EXPECT_NEAR(back->y, y, 1e-9);
  }
}

TEST(DisplayTransform, AlphaIsClampedNotQuantisedAndMultipliesDown) {
  auto parent = rt::New<Sprite>(), child = rt::New<Sprite>();
  parent->addChild(child);
  // 0.8 is no multiple of 1/256, so storing alpha in such steps would break the exact comparison.
  child->set_alpha(0.8);
  EXPECT_EQ(child->alpha, 0.8);
  child->set_alpha(1.0);
  EXPECT_EQ(child->alpha, 1.0);
  child->set_alpha(2);
  EXPECT_EQ(child->alpha, 1.0);
  child->set_alpha(-0.5);
  EXPECT_EQ(child->alpha, 0.0);
  child->set_alpha(0.5);
  parent->set_alpha(0.5);
  EXPECT_EQ(child->concatenatedAlpha(), 0.25);
  rt::setProperty(rt::Value(child), "alpha", rt::Value(3.5));
  EXPECT_EQ(child->alpha, 1.0);
}

TEST(DisplayTransform, WidthAndHeightAreParentSpaceBoundsOfContentAndChildren) {
  auto b = gxtest::box(0, 0, 10, 20, "b");
  b->scaleX = 2;
  EXPECT_EQ(b->get_width(), 20);
  EXPECT_EQ(b->get_height(), 20);
  // The content is 20 by 20 after scaling, so a quarter turn leaves its bounds as they were.
  b->rotation = 90;
  EXPECT_EQ(b->get_width(), 20);
  EXPECT_EQ(b->get_height(), 20);
  b->rotation = 0;
  auto child = gxtest::box(30, 5, 5, 40, "c");
  b->addChild(child);
  EXPECT_EQ(b->get_width(), 70);  // (0..35) scaled by 2
  EXPECT_EQ(b->get_height(), 45);
  // Setting the width solves for the scale: 70 at scaleX 2 means 35 unscaled, so 35 gives 1.
  b->set_width(35);
  EXPECT_EQ(b->scaleX, 1);
  auto empty = rt::New<Sprite>();
  EXPECT_EQ(empty->get_width(), 0);
  b->scaleX = 2;
  auto bounds = child->getBounds(nullptr);
  EXPECT_EQ(bounds->x, 60);
  EXPECT_EQ(bounds->width, 10);
  auto inParent = child->getBounds(b);
  EXPECT_EQ(inParent->x, 30);
  EXPECT_EQ(inParent->width, 5);
}
