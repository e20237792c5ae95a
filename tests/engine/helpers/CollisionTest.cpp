// Pixel-exact collision over 10 x 10 fixtures of known alpha on the main
// camera, the point test, and the camera walls.
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/helpers/GxCollision.h"
#include "engine/render/GxCamera.h"
#include "engine/tile/GxTileblock.h"
#include "engine/util/GxBitmapDataPool.h"
#include "runtime/Reflect.h"
#include "tests/engine/helpers/HelpersFixture.h"

using gx::GxCollision;
using gx::GxG;
using gx::GxSprite;
using gx::GxTileblock;
using rt::Ref;
using rt::Value;

namespace {

constexpr uint32_t kOpaque = 0xFFFFFFFFu;

class Collision : public gxtest::HelpersTest {
 protected:
  static bool check(const Ref<GxSprite>& a, const Ref<GxSprite>& b, int32_t tolerance = 1) {
    return GxCollision::pixelPerfectCheck(a, b, tolerance);
  }
  // Centred 10 x 10 sprite: origin (5, 5).
  static Ref<GxSprite> centred(double x, double y, double angle) {
    auto s = spriteOf(10, 10, kOpaque, x, y);
    s->origin->set(5, 5);
    s->set_angle(angle);
    return s;
  }
};

TEST_F(Collision, UnrotatedPairsHitOnlyWhereBothAreOpaqueEnough) {
  auto a = spriteOf(10, 10, kOpaque, 0, 0);
  auto b = spriteOf(10, 10, kOpaque, 9, 0);
  EXPECT_TRUE(check(a, b));
  EXPECT_TRUE(check(b, a));
  b->set_x(10);
  EXPECT_FALSE(check(a, b));
  b->set_x(9);
  b->set_y(9.5);  // an overlap under one pixel high
  EXPECT_FALSE(check(a, b));
  b->set_y(0);

  struct Row {
    int32_t tolerance;
    bool hit;
  };
  for (Row r : {Row{0, true}, Row{1, true}, Row{255, true}, Row{256, false}}) EXPECT_EQ(check(a, b, r.tolerance), r.hit) << r.tolerance;

  // The overlap holds only the transparent column of the second sprite.
  for (int32_t y = 0; y < 10; ++y) b->get_pixels()->setPixel32(0, y, 0);
  b->dirty = true;
  EXPECT_FALSE(check(a, b));
  EXPECT_TRUE(check(a, b, 0));  // tolerance 0: any overlap
  b->set_x(8);                  // now a visible column overlaps too
  EXPECT_TRUE(check(a, b));
}

TEST_F(Collision, TheFacadeAsksForFullyOpaquePixels) {
  auto a = spriteOf(10, 10, 0xFEFFFFFFu, 0, 0);
  auto b = spriteOf(10, 10, 0xFEFFFFFFu, 5, 5);
  EXPECT_FALSE(GxG::pixelPerfectOverlap(Value(a), Value(b)));
  EXPECT_TRUE(GxG::pixelPerfectOverlap(Value(a), Value(b), 254));
  EXPECT_TRUE(check(a, b));
  // By name the default is 255 as well.
  Value facade = rt::resolveClass("gx.GxG");
  const Value args[] = {Value(a), Value(b)};
  EXPECT_FALSE(rt::call(rt::getStaticProperty(facade, "pixelPerfectOverlap"), args).asBool());
}

TEST_F(Collision, ScrollFactorsMoveThePairInAndOutOfOverlap) {
  auto fixed = spriteOf(10, 10, kOpaque, 0, 0);
  fixed->scrollFactor->set(0, 0);
  auto world = spriteOf(10, 10, kOpaque, 100, 0);
  struct Row {
    double scroll;
    bool hit;
  };
  for (Row r : {Row{0, false}, Row{95, true}, Row{91, true}, Row{90.5, false}, Row{200, false}}) {
    GxG::camera->scroll->set(r.scroll, 0);
    EXPECT_EQ(check(fixed, world), r.hit) << r.scroll;
  }
  // An offset shifts the drawn position as well.
  GxG::camera->scroll->set(0, 0);
  world->offset->set(91, 0);
  EXPECT_TRUE(check(fixed, world));
}

TEST_F(Collision, RotatedSpritesAreTestedOverTheirRotatedFrames) {
  gx::GxBitmapDataPool::clear();
  // Origin (0, 0): empty bounds, never a hit.
  auto cornered = spriteOf(10, 10, kOpaque, 0, 0);
  cornered->origin->set(0, 0);
  cornered->set_angle(45);
  EXPECT_FALSE(check(cornered, spriteOf(10, 10, kOpaque, 0, 0)));

  auto turned = centred(0, 0, 45);
  auto upright = centred(0, 0, 0);
  EXPECT_TRUE(check(turned, upright));
  upright->set_x(30);
  EXPECT_FALSE(check(turned, upright));
  // Upright squares 9 apart on both axes would overlap; the turned frame's
  // diamond (7.07 from its centre along the axes) leaves that corner empty.
  upright->set_x(9);
  upright->set_y(9);
  EXPECT_FALSE(check(turned, upright));
  upright->set_x(4);
  upright->set_y(0);
  EXPECT_TRUE(check(turned, upright));
  EXPECT_EQ(gx::GxBitmapDataPool::length, 2);  // both scratch bitmaps went back
}

TEST_F(Collision, AStalePooledBitmapNeverCountsOutsideTheRequestedArea) {
  auto turned = centred(0, 0, 45);
  auto upright = centred(9, 9, 0);
  const bool fresh = check(turned, upright);
  gx::GxBitmapDataPool::clear();
  // Larger pooled bitmaps full of opaque pixels, as an earlier caller may
  // leave them.
  for (int i = 0; i < 2; ++i) gx::GxBitmapDataPool::put(rt::New<platform::BitmapData>(64, 64, true, int32_t(kOpaque)));
  EXPECT_EQ(check(turned, upright), fresh);
  EXPECT_FALSE(fresh);
  // Tolerance 1 over the whole frames still finds the real overlap.
  upright->set_x(4);
  upright->set_y(0);
  EXPECT_TRUE(check(turned, upright));
}

TEST_F(Collision, PointCheckPassesTheFarEdgeAndScalesByAlpha) {
  auto s = spriteOf(10, 10, kOpaque, 20, 30);
  EXPECT_FALSE(GxCollision::pixelPerfectPointCheck(30, 35, s, 1));  // right edge: outside the frame
  EXPECT_TRUE(GxCollision::pixelPerfectPointCheck(29, 35, s, 1));
  EXPECT_TRUE(GxCollision::pixelPerfectPointCheck(20, 30, s, 255));
  EXPECT_FALSE(GxCollision::pixelPerfectPointCheck(19, 35, s, 0));   // outside the hitbox
  s->set_alpha(0.5);
  EXPECT_TRUE(GxCollision::pixelPerfectPointCheck(25, 35, s, 127));
  EXPECT_FALSE(GxCollision::pixelPerfectPointCheck(25, 35, s, 128));
}

TEST_F(Collision, CameraWallsOutsideAndInside) {
  auto camera = rt::New<gx::GxCamera>(100, 50, 200, 100, 1.0);
  struct Wall {
    double x, y;
    int32_t w, h;
  };
  struct Row {
    bool outside;
    Wall walls[4];  // left, right, top, bottom
    Wall world;
  };
  const Row rows[] = {
      {true, {{90, 60, 10, 80}, {300, 60, 10, 80}, {90, 40, 220, 10}, {90, 150, 220, 10}}, {90, 40, 220, 120}},
      {false, {{100, 60, 10, 80}, {290, 60, 10, 80}, {100, 50, 200, 10}, {100, 140, 200, 10}}, {100, 50, 200, 100}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.outside ? "outside" : "inside");
    Ref<gx::GxGroup> group = GxCollision::createCameraWall(camera, r.outside, 10, true);
    ASSERT_TRUE(group->members);
    ASSERT_EQ(group->members->size(), 4u);
    EXPECT_EQ(group->maxSize, 0);
    for (size_t i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      auto* wall = dynamic_cast<GxTileblock*>((*group->members)[i].get());
      ASSERT_TRUE(wall);
      EXPECT_EQ(wall->x, r.walls[i].x);
      EXPECT_EQ(wall->y, r.walls[i].y);
      EXPECT_EQ(wall->get_width(), r.walls[i].w);
      EXPECT_EQ(wall->get_height(), r.walls[i].h);
      EXPECT_FALSE(wall->active);
      EXPECT_TRUE(wall->immovable);
      EXPECT_FALSE(wall->moves);
      auto bitmap = wall->get_pixels();
      ASSERT_TRUE(bitmap);
      EXPECT_EQ(bitmap->get_width(), r.walls[i].w);
      uint32_t any = 0;
      for (int32_t y = 0; y < bitmap->get_height(); ++y)
        for (int32_t x = 0; x < bitmap->get_width(); ++x) any |= uint32_t(bitmap->getPixel32(x, y));
      EXPECT_EQ(any, 0u);
    }
    EXPECT_EQ(GxG::worldBounds->x, r.world.x);
    EXPECT_EQ(GxG::worldBounds->y, r.world.y);
    EXPECT_EQ(GxG::worldBounds->width, r.world.w);
    EXPECT_EQ(GxG::worldBounds->height, r.world.h);
    group->destroy();
  }
  // A view smaller than two thicknesses: side walls of no size, no error.
  auto tiny = rt::New<gx::GxCamera>(0, 0, 10, 10, 1.0);
  Ref<gx::GxGroup> group = GxCollision::createCameraWall(tiny, true, 10);
  EXPECT_EQ(group->members->size(), 4u);
  group->destroy();
  tiny->destroy();
  camera->destroy();
}

TEST_F(Collision, ReachableByName) {
  Value c = rt::resolveClass("gx.util.GxCollision");
  ASSERT_FALSE(c.isNull());
  auto a = spriteOf(10, 10, kOpaque, 0, 0);
  auto b = spriteOf(10, 10, kOpaque, 9, 0);
  const Value args[] = {Value(a), Value(b)};
  EXPECT_TRUE(rt::call(rt::getStaticProperty(c, "pixelPerfectCheck"), args).asBool());
  Value block = rt::resolveClass("gx.tile.GxTileblock");
  const Value size[] = {Value(1), Value(2), Value(3), Value(4)};
  Value made = rt::createInstance(block, size);
  auto* t = made.as<GxTileblock>();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->y, 2);
  EXPECT_EQ(t->frameHeight, 4);
}

}  // namespace
