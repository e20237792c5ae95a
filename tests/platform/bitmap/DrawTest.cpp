/*
 * Draws small bitmaps into one another and compares the result with pixel values worked out by
 * hand; the bilinear test mostly checks limits on colour and alpha instead. Each test builds its
 * source and destination, calls draw with a matrix, clip, colour transform or blend mode, and
 * reads the destination back. Where a test draws into one bitmap repeatedly, each expected grid
 * builds on the one before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "BitmapTestUtil.h"

using namespace gxtest;
using platform::BitmapData;
using platform::BlendMode;
using platform::Matrix;

TEST(BitmapDraw, QuarterTurnNearest) {
  // 2 x 3 source:   a b
  //                 c d
  //                 e f
  auto src = bitmapOf(2, 3, {0xFF00000A, 0xFF00000B, 0xFF00000C, 0xFF00000D, 0xFF00000E, 0xFF00000F});
  auto dst = rt::New<BitmapData>(3, 2, true, 0);
  auto m = rt::New<Matrix>();
  m->rotate(M_PI / 2);  // clockwise on screen
  // The turn takes (x, y) to (-y, x), which leaves the picture at x from -3 to 0, so it is moved
  // right by 3. Destination pixel (0, 0) then samples source (0.5, 2.5), which is e.
  m->translate(3, 0);
  dst->draw(src, m);
  EXPECT_EQ(gridOf(*dst), (Grid{0xFF00000E, 0xFF00000C, 0xFF00000A, 0xFF00000F, 0xFF00000D, 0xFF00000B}));
}

TEST(BitmapDraw, VerticalScaleRepeatsRowsExactly) {
  // Colour at alpha 1 would not survive a trip through 8-bit premultiplied form, since 0x77 * 1 /
  // 255 rounds to 0.
  auto src = bitmapOf(2, 2, {0x80112233, 0xFF445566, 0x01778899, 0x7FAABBCC});
  auto dst = rt::New<BitmapData>(2, 8, true, 0);
  dst->draw(src, rt::New<Matrix>(1, 0, 0, 4, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(dst->getPixel32(x, y), src->getPixel32(x, y / 4)) << x << "," << y;
}

TEST(BitmapDraw, BilinearBetweenOpaqueAndTransparentStaysTheColour) {
  auto src = bitmapOf(2, 1, {0xFFFF0000, 0x0000FF00});
  auto dst = rt::New<BitmapData>(8, 1, true, 0);
  dst->draw(src, rt::New<Matrix>(4, 0, 0, 1, 0, 0), nullptr, BlendMode::NORMAL, nullptr, true);
  uint32_t prevAlpha = 256;
  for (int x = 0; x < 8; ++x) {
    uint32_t p = uint32_t(dst->getPixel32(x, 0));
    // At alpha 0 there is no visible colour to compare. Elsewhere the green of the transparent
    // source pixel must not leak in.
    if (p >> 24) {
      EXPECT_EQ(p & 0xFFFFFF, 0xFF0000u) << x;
    }
    EXPECT_LE(p >> 24, prevAlpha) << x;
    prevAlpha = p >> 24;
  }
  EXPECT_EQ(uint32_t(dst->getPixel32(0, 0)), 0xFFFF0000u);
  EXPECT_EQ(uint32_t(dst->getPixel32(7, 0)) >> 24, 0u);
  EXPECT_GT(uint32_t(dst->getPixel32(4, 0)) >> 24, 0u);
}

TEST(BitmapDraw, ClipColourTransformAndBlend) {
  auto src = rt::New<BitmapData>(4, 4, true, int32_t(0xFF204060));
  auto dst = rt::New<BitmapData>(4, 4, true, int32_t(0xFF808080));
  dst->draw(src, nullptr, nullptr, BlendMode::SUBTRACT, rect(1, 1, 2.9, 1));
  Grid want(16, 0xFF808080);
  // The clip runs from x = 1 to 3.9 and fills only the whole columns 1 and 2 of row 1. Red there
  // is 0x80 - 0x20 = 0x60.
  want[5] = want[6] = 0xFF604020;
  EXPECT_EQ(gridOf(*dst), want);

  auto ct = rt::New<platform::ColorTransform>(0.5, 1, 1, 1, 0, 0, 16, 0);
  auto t = rt::New<BitmapData>(1, 1, true, 0);
  t->draw(src, nullptr, ct);
  // Red is halved from 0x20 to 0x10, and blue gains the offset 16, from 0x60 to 0x70.
  EXPECT_EQ(uint32_t(t->getPixel32(0, 0)), 0xFF104070u);

  struct {
    BlendMode mode;
    uint32_t want;
  } blends[] = {
      {BlendMode::ADD, 0xFFA0C0E0},      {BlendMode::MULTIPLY, 0xFF102030}, {BlendMode::SCREEN, 0xFF90A0B0},
      {BlendMode::DARKEN, 0xFF204060},   {BlendMode::LIGHTEN, 0xFF808080},  {BlendMode::NORMAL, 0xFF204060},
      {BlendMode::OVERLAY, 0xFF214161},  {BlendMode::HARDLIGHT, 0xFF204060},  // no blend function: normal
  };
  for (auto& b : blends) {
    auto d = rt::New<BitmapData>(1, 1, true, int32_t(0xFF808080));
    d->draw(src, nullptr, nullptr, b.mode);
    EXPECT_EQ(uint32_t(d->getPixel32(0, 0)), b.want) << int(b.mode);
  }
}

TEST(BitmapDraw, TranslatedAndSingularAndSelf) {
  auto src = bitmapOf(2, 1, {0xFF000001, 0xFF000002});
  auto dst = rt::New<BitmapData>(3, 1, true, 0);
  // Column 0 would sample x = -1, outside the source, so it stays 0.
  dst->draw(src, rt::New<Matrix>(1, 0, 0, 1, 1.5, 0));  // centres 1.5 and 2.5 sample 0 and 1
  EXPECT_EQ(gridOf(*dst), (Grid{0, 0xFF000001, 0xFF000002}));
  dst->draw(src, rt::New<Matrix>(0, 0, 0, 0, 0, 0));  // singular: nothing
  EXPECT_EQ(gridOf(*dst), (Grid{0, 0xFF000001, 0xFF000002}));
  // Column 2 would sample x = 3.5, past the edge, and so keeps its value.
  dst->draw(dst, rt::New<Matrix>(1, 0, 0, 1, -1, 0));  // reads the pixels as they were
  EXPECT_EQ(gridOf(*dst), (Grid{0xFF000001, 0xFF000002, 0xFF000002}));
}

TEST(BitmapDraw, OverlayDarkensDarkAndLightensBrightDestinations) {
  struct {
    uint32_t src, dst, want;
  } cases[] = {
      {0xFF000000, 0xFF404040, 0xFF000000},  // black over dark: multiply twice
      {0xFFFFFFFF, 0xFF404040, 0xFF808080},  // white over dark: twice the destination
      {0xFF000000, 0xFFC0C0C0, 0xFF818181},  // black over bright: screen twice
      {0xFFFFFFFF, 0xFFC0C0C0, 0xFFFFFFFF},
      {0xFF808080, 0xFF00FF7F, 0xFF00FF7F},  // mid grey keeps the destination (to rounding)
      {0x40000000, 0xFFC0C0C0, 0xFFB0B0B0},  // a quarter of the blended colour over the destination
      {0x00FFFFFF, 0xFF404040, 0xFF404040},
  };
  // For the quarter-alpha row, overlay gives 0x81 as in the row for opaque black; then 192 + (129
  // - 192) * 64 / 255 is about 176, or 0xB0.
  for (auto& c : cases) {
    auto s = bitmapOf(1, 1, {c.src});
    auto d = bitmapOf(1, 1, {c.dst});
    d->draw(s, nullptr, nullptr, BlendMode::OVERLAY);
    EXPECT_EQ(uint32_t(d->getPixel32(0, 0)), c.want) << std::hex << c.src << " over " << c.dst;
  }
}
