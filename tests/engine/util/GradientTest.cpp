/*
 * Checks the gradient helpers from description to pixels: first the ratios, alphas and matrix
 * derived from a colour list, then the bitmaps, pixel arrays and overlays drawn from them, and
 * last the colour transform predicates. Colours are 32-bit ARGB values, and expectations compare
 * whole pixels or single channel bytes. The fixture holds no data of its own; it boots the engine
 * base before a test and resets it afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/GxColor.h"
#include "engine/util/Boot.h"
#include "engine/util/GxColorTransformUtil.h"
#include "engine/util/GxGradient.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

using gx::GxColorTransformUtil;
using gx::GxGradient;
using platform::BitmapData;

namespace {

class Gradient : public ::testing::Test {
 protected:
  void SetUp() override { gx::bootBase(); }
  void TearDown() override { gx::resetBase(); }
};

constexpr int32_t kBlack = int32_t(0xFF000000u), kWhite = int32_t(0xFFFFFFFFu);

}  // namespace

TEST_F(Gradient, RatiosAndAlphas) {
  // The step between stops is 255 / (n - 1) cut to a whole number, and the last stop is pinned to
  // 255. Five colours give 63.75, cut to 63, so the stops are 0, 63, 126, 189 and then 255 instead
  // of 252. One colour still gets two ratios but only one alpha.
  struct {
    size_t n;
    std::vector<double> ratio;
  } cases[] = {{1, {0, 255}},          {2, {0, 255}},
               {3, {0, 127, 255}},     {4, {0, 85, 170, 255}},
               {5, {0, 63, 126, 189, 255}}};
  for (auto& c : cases) {
    std::vector<int32_t> colors(c.n, int32_t(0x80FFFFFFu));
    auto d = GxGradient::describe(10, 10, colors);
    EXPECT_EQ(d.ratio, c.ratio) << c.n;
    ASSERT_EQ(d.alpha.size(), c.n);
    // Alpha is the top byte as a fraction: 0x80 is 128, so 128 / 255.
    EXPECT_DOUBLE_EQ(d.alpha[0], 128.0 / 255);
  }
  auto r = GxGradient::createGradientMatrix(10, 20, {kBlack, 0x00FFFFFF}, 2, 0);
  EXPECT_EQ(r->get("ratio").toString(), "[0,255]");
  EXPECT_EQ(r->get("alpha").toString(), "[1,0]");
  auto* m = r->get("matrix").as<platform::Matrix>();
  ASSERT_TRUE(m);
  // The gradient square reaches from -819.2 to 819.2, so its right edge must land on x = 10, the
  // full width.
  EXPECT_NEAR(m->transformX(819.2, 0), 10, 1e-9);  // rotation 0: across the width
  EXPECT_NEAR(m->ty, 5, 1e-9);                      // height / chunk = 10
}

TEST_F(Gradient, BitmapsAndArrays) {
  // A zero width or height is raised to 1, so the bitmap stays usable.
  auto tiny = GxGradient::createGradientBitmapData(0, 0, {kBlack, kWhite});
  EXPECT_EQ(tiny->get_width(), 1);
  EXPECT_EQ(tiny->get_height(), 1);

  auto column = GxGradient::createGradientArray(1, 256, {kBlack, kWhite});
  ASSERT_EQ(column.size(), 256u);
  EXPECT_EQ(uint32_t(column[0]), 0xFF000000u);
  // The last row may fall up to two steps short of full white, so only a lower bound is checked.
  EXPECT_GE(column[255] & 0xFF, 0xFD);
  EXPECT_EQ(uint32_t(column[255]) >> 24, 0xFFu);
  for (size_t i = 1; i < column.size(); ++i) EXPECT_GE(column[i] & 0xFF, column[i - 1] & 0xFF);

  // Chunk 4 on height 10: two gradient rows, four rows each; rows 8 and 9 stay empty.
  auto banded = GxGradient::createGradientBitmapData(3, 10, {kBlack, kWhite}, 4);
  // Integer division finds the first row of a band: y = 6 gives 6 / 4 * 4 = 4.
  for (int32_t y = 0; y < 8; ++y) EXPECT_EQ(banded->getPixel32(1, y), banded->getPixel32(1, y / 4 * 4)) << y;
  EXPECT_NE(banded->getPixel32(1, 0), banded->getPixel32(1, 4));
  EXPECT_EQ(banded->getPixel32(1, 8), 0);
  EXPECT_EQ(banded->getPixel32(1, 9), 0);

  // One colour draws flat; none draws nothing.
  auto flat = GxGradient::createGradientBitmapData(2, 4, {int32_t(0xFF336699u)});
  for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(uint32_t(flat->getPixel32(1, y)), 0xFF336699u);
  auto empty = GxGradient::createGradientBitmapData(2, 4, {});
  EXPECT_EQ(empty->getPixel32(1, 1), 0);

  // Rotation 270 puts the first colour at the bottom.
  auto up = GxGradient::createGradientArray(1, 16, {kBlack, kWhite}, 1, 270);
  EXPECT_GT(up[0] & 0xFF, up[15] & 0xFF);
}

TEST_F(Gradient, OverlayClipsAndBlends) {
  auto target = rt::New<BitmapData>(4, 4, true, int32_t(0xFF0000FFu));
  // The 10 by 10 gradient is larger than the 4 by 4 target, so drawing has to be clipped.
  GxGradient::overlayGradientOnBitmapData(target, 10, 10, {int32_t(0x00FF0000u), int32_t(0x00FF0000u)});
  EXPECT_EQ(uint32_t(target->getPixel32(2, 2)), 0xFF0000FFu);  // alpha 0 leaves it
  // The offset 2, 1 makes (2, 1) the first covered pixel; (1, 1) lies left of it and keeps its
  // blue.
  GxGradient::overlayGradientOnBitmapData(target, 10, 10, {int32_t(0xFFFF0000u), int32_t(0xFFFF0000u)}, 2, 1);
  EXPECT_EQ(uint32_t(target->getPixel32(1, 1)), 0xFF0000FFu);
  EXPECT_EQ(uint32_t(target->getPixel32(2, 1)), 0xFFFF0000u);
  EXPECT_EQ(uint32_t(target->getPixel32(3, 3)), 0xFFFF0000u);
}

TEST_F(Gradient, ColorTransformTests) {
  auto t = rt::New<platform::ColorTransform>();
  EXPECT_FALSE(GxColorTransformUtil::hasRGBAMultipliers(t));
  // Only alpha differs from 1, so the RGB test stays false while the RGBA test turns true.
  GxColorTransformUtil::setMultipliers(t, 1, 1, 1, 0.5);
  EXPECT_FALSE(GxColorTransformUtil::hasRGBMultipliers(t));
  EXPECT_TRUE(GxColorTransformUtil::hasRGBAMultipliers(t));
  // NaN is unequal to 1, so it counts as a multiplier; further down it counts as an offset in the
  // same way.
  GxColorTransformUtil::setMultipliers(t, 1, NAN, 1, 1);
  EXPECT_TRUE(GxColorTransformUtil::hasRGBMultipliers(t));
  EXPECT_FALSE(GxColorTransformUtil::hasRGBAOffsets(t));
  GxColorTransformUtil::setOffsets(t, 0, 0, 0, 3);
  EXPECT_FALSE(GxColorTransformUtil::hasRGBOffsets(t));
  EXPECT_TRUE(GxColorTransformUtil::hasRGBAOffsets(t));
  t->blueOffset = NAN;
  EXPECT_TRUE(GxColorTransformUtil::hasRGBOffsets(t));
  // By name, offsets are stored as whole numbers.
  rt::Value cls = rt::resolveClass("gx.util.GxColorTransformUtil");
  rt::call(rt::getStatic(cls, "setOffsets"),
                 std::vector<rt::Value>{rt::Value(t), rt::Value(1.7), rt::Value(-2.5), rt::Value(0), rt::Value(9.99)});
  // The fraction is cut towards zero: 1.7 gives 1, -2.5 gives -2 and 9.99 gives 9.
  EXPECT_EQ(t->redOffset, 1);
  EXPECT_EQ(t->greenOffset, -2);
  EXPECT_EQ(t->alphaOffset, 9);
  EXPECT_FALSE(GxColorTransformUtil::hasRGBMultipliers(nullptr));
}
