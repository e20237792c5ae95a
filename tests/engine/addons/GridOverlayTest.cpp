// Grid bitmaps and sprites, and a grid blended over a sprite's pixels.
#include <cmath>

#include "TransitionFixture.h"
#include "engine/addons/display/GxGridOverlay.h"
#include "runtime/Reflect.h"

namespace {

using gx::GxGridOverlay;
using gx::GxSprite;
using platform::BitmapData;

constexpr uint32_t kLight = 0xFFE7E6E6, kDark = 0xFFD9D5D5;

class Grid : public gxtest::TransitionTest {
 protected:
  void SetUp() override {
    gxtest::TransitionTest::SetUp();
    start(640, 360);
  }
  static uint32_t at(const rt::Ref<BitmapData>& b, int x, int y) { return uint32_t(b->getPixel32(x, y)); }
};

TEST_F(Grid, CreateMakesACheckerboardSpriteOfTheGivenSize) {
  auto s = GxGridOverlay::create(40, 40, 320, 640);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->x, 0);
  EXPECT_EQ(s->y, 0);
  EXPECT_TRUE(s->dirty);
  auto px = s->get_pixels();
  ASSERT_TRUE(px);
  EXPECT_EQ(px->get_width(), 320);
  EXPECT_EQ(px->get_height(), 640);
  EXPECT_TRUE(px->get_transparent());
  EXPECT_EQ(at(px, 0, 0), kLight);
  EXPECT_EQ(at(px, 40, 0), kDark);
  EXPECT_EQ(at(px, 0, 40), kDark);
  // Every one of the 8 x 16 cells, at its corners.
  for (int j = 0; j < 16; ++j)
    for (int i = 0; i < 8; ++i) {
      const uint32_t want = (i + j) % 2 == 0 ? kLight : kDark;
      ASSERT_EQ(at(px, i * 40, j * 40), want) << i << "," << j;
      ASSERT_EQ(at(px, i * 40 + 39, j * 40 + 39), want) << i << "," << j;
    }
}

TEST_F(Grid, SizesCellsAndStripes) {
  // A width of 100 with cells of 40: the third column is 20 px wide.
  auto cut = GxGridOverlay::createGrid(40, 40, 100, 80, true, kLight, kDark);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->get_width(), 100);
  EXPECT_EQ(at(cut, 80, 0), kLight);
  EXPECT_EQ(at(cut, 99, 0), kLight);
  EXPECT_EQ(at(cut, 80, 40), kDark);
  // One cell exactly is a grid; one pixel less is none.
  EXPECT_TRUE(GxGridOverlay::create(40, 40, 40, 40));
  EXPECT_FALSE(GxGridOverlay::create(40, 40, 39, 640));
  EXPECT_FALSE(GxGridOverlay::create(40, 40, 320, 39));
  // A cell without area could never cover the bitmap.
  EXPECT_FALSE(GxGridOverlay::create(0, 40, 320, 640));
  EXPECT_FALSE(GxGridOverlay::create(40, -5, 320, 640));
  EXPECT_FALSE(GxGridOverlay::createGrid(0, 0, 320, 640, true, kLight, kDark));
  // Without alternate every row repeats the first: vertical stripes.
  auto stripes = GxGridOverlay::create(40, 40, 120, 120, false)->get_pixels();
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(at(stripes, 0, j * 40), kLight);
    EXPECT_EQ(at(stripes, 40, j * 40), kDark);
    EXPECT_EQ(at(stripes, 80, j * 40), kLight);
  }
  // Equal colours fill the bitmap plainly, alpha as given.
  auto plain = GxGridOverlay::createGrid(7, 5, 30, 20, true, int32_t(0x40123456), int32_t(0x40123456));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(at(plain, x, y), 0x40123456u);
}

TEST_F(Grid, MinusOneTakesTheGameSizeAlsoByName) {
  rt::Value cls = rt::resolveClass("gx.addons.display.GxGridOverlay");
  ASSERT_FALSE(cls.isNull());
  rt::Value s = rt::call(rt::getStatic(cls, "create"), {rt::Value(32), rt::Value(32)});
  ASSERT_TRUE(s.as<GxSprite>());
  auto px = s.as<GxSprite>()->get_pixels();
  EXPECT_EQ(px->get_width(), 640);
  EXPECT_EQ(px->get_height(), 360);
  EXPECT_EQ(at(px, 0, 0), kLight);
  EXPECT_EQ(at(px, 32, 0), kDark);
}

TEST_F(Grid, OverlayBlendsTheHalfTransparentGridOverThePixels) {
  auto sprite = rt::New<GxSprite>();
  sprite->makeGraphic(80, 80, gx::GxColor(int32_t(0xFF0000FF)), true);
  auto px = sprite->get_pixels();
  const uint64_t version = px->version();
  auto same = GxGridOverlay::overlay(sprite, 40, 40, 80, 80);
  EXPECT_EQ(same, sprite);
  EXPECT_GT(px->version(), version);  // the texture is uploaded again
  // Source over with alpha 0x88 / 255: grey over blue, still opaque.
  auto blend = [](uint32_t grey, uint32_t under) {
    const double a = 0x88 / 255.0;
    return std::lround(grey * a + under * (1 - a));
  };
  for (auto [x, y, grey] : {std::tuple{0, 0, kLight}, std::tuple{40, 0, kDark}, std::tuple{79, 79, kLight}}) {
    const uint32_t p = at(px, x, y);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(double((p >> 16) & 0xFF), blend((grey >> 16) & 0xFF, 0), 1.0);
    EXPECT_NEAR(double(p & 0xFF), blend(grey & 0xFF, 0xFF), 1.0);
  }
  EXPECT_NE(at(px, 0, 0), at(px, 40, 0));
  EXPECT_FALSE(GxGridOverlay::overlay(sprite, 40, 40, 30, 80));
  EXPECT_FALSE(GxGridOverlay::overlay(nullptr, 40, 40, 80, 80));
}

}  // namespace
