/*
 * Checks what BitmapData does to single pixels, on bitmaps small enough to write the whole
 * expected result as a grid of 0xAARRGGBB values. The tests build their own bitmaps, run one
 * operation or a short chain, then compare the full grid, so a pixel written in the wrong place
 * shows up as well as a missing one. Where contents alone can't tell, version() shows whether an
 * operation counted as a change. The later tests follow a bitmap's life: clone, dispose, size
 * limits, access by class name, and pixels that are only made once something needs them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "BitmapTestUtil.h"
#include "platform/bitmap/AlphaRead.h"
#include "platform/bitmap/BitmapDataChannel.h"
#include "platform/bitmap/Boot.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

using namespace gxtest;
using platform::BitmapData;

namespace {

// Source pixels 0xA0000001 ... 0xA0000010 row by row; destination 0xFFEEEEEE.
constexpr uint32_t D = 0xFFEEEEEE;
// Each source pixel has its own value, so a copied pixel tells where it came from: S(1, 2) is
// 0xA0000000 + 2 * 4 + 1 + 1 = 0xA000000A. Its alpha 0xA0 also sets it apart from D.
constexpr uint32_t S(int x, int y) { return 0xA0000000u + uint32_t(y * 4 + x + 1); }

// Pixels are pushed row by row, so pixel (x, y) sits at index y * 4 + x, the order the expected
// grids use too.
rt::Ref<BitmapData> source4() {
  Grid g;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) g.push_back(S(x, y));
  return bitmapOf(4, 4, g);
}

}  // namespace

TEST(BitmapPixels, StraightAlphaRoundTripsAndOpaqueForcesAlpha) {
  auto t = rt::New<BitmapData>(2, 2, true, 0);
  t->setPixel32(1, 1, int32_t(0x80123456));
  EXPECT_EQ(uint32_t(t->getPixel32(1, 1)), 0x80123456u);
  EXPECT_EQ(t->getPixel(1, 1), 0x123456);
  auto o = rt::New<BitmapData>(2, 2, false, 0);
  EXPECT_EQ(uint32_t(o->getPixel32(0, 0)), 0xFF000000u);
  o->setPixel32(0, 0, 0x00123456);
  EXPECT_EQ(uint32_t(o->getPixel32(0, 0)), 0xFF123456u);
  // The colour survives under alpha 0, which shows that colours are held straight and not
  // multiplied by alpha.
  t->setPixel(0, 0, 0xABCDEF);  // keeps alpha 0
  EXPECT_EQ(uint32_t(t->getPixel32(0, 0)), 0x00ABCDEFu);
}

// Both coordinates must be checked on their own. In a bitmap 3 wide, (3, 0) has index 0 * 3 + 3 =
// 3, which is a valid index but belongs to pixel (0, 1). INT32_MIN covers the far end of the
// range.
TEST(BitmapPixels, OutsideReadsZeroAndWritesNothing) {
  auto b = rt::New<BitmapData>(3, 2, true, -1);
  uint64_t v = b->version();
  for (auto [x, y] : {std::pair{3, 0}, {-1, 0}, {0, 2}, {0, -1}, {INT32_MIN, 0}}) {
    EXPECT_EQ(b->getPixel32(x, y), 0) << x << "," << y;
    b->setPixel32(x, y, 0x12345678);
    b->setPixel(x, y, 0x123456);
  }
  // An ignored write must not count as a change either.
  EXPECT_EQ(b->version(), v);
  EXPECT_EQ(gridOf(*b), Grid(6, 0xFFFFFFFF));
}

TEST(BitmapPixels, GetPixelsIsARGBRowByRowAndClipped) {
  auto b = bitmapOf(2, 2, {0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10});
  auto all = b->getPixels(rect(0, 0, 2, 2));
  std::vector<uint8_t> want{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_EQ(all->bytes, want);
  // Columns 1 to 10 and rows -5 to 0 meet the 2 x 2 bitmap only at (1, 0), whose value 0x05060708
  // gives the four bytes. The read after it returns 5, so the array is handed back positioned at
  // its start.
  auto clipped = b->getPixels(rect(1, -5, 10, 6));  // only (1, 0)
  EXPECT_EQ(clipped->bytes, (std::vector<uint8_t>{5, 6, 7, 8}));
  EXPECT_EQ(clipped->readUnsignedByte(), 5);
  // A NaN width gives an empty array instead of an error.
  EXPECT_EQ(b->getPixels(rect(0, 0, NAN, 2))->get_length(), 0);
}

TEST(BitmapPixels, ReadAlphaFillsTheCallersBufferAndReadsZeroOutsideTheLimits) {
  auto b = source4();  // alpha 0xA0 everywhere
  b->setPixel32(1, 1, 0x7F000000);
  using platform::PixelRect;
  // The area is what the caller asks for, with one output byte per pixel, row by row; within is
  // the limit beyond which a pixel reads 0. In the last row the bitmap does have pixels at x = 2
  // and 3, so their zeros come from the limit alone.
  struct Row {
    const char* name;
    PixelRect area, within;
    std::vector<uint8_t> want;
  };
  const Row rows[] = {
      {"inside", {0, 0, 2, 2}, b->bounds(), {0xA0, 0xA0, 0xA0, 0x7F}},
      {"past the right and bottom", {3, 3, 2, 2}, b->bounds(), {0xA0, 0, 0, 0}},
      {"before the left and top", {-1, -1, 2, 2}, b->bounds(), {0, 0, 0, 0xA0}},
      {"past the requested area", {1, 0, 3, 1}, {0, 0, 2, 4}, {0xA0, 0, 0}},
  };
  for (const Row& r : rows) {
    // The 0x55 filling proves that zeros outside the limits are really written, not left over from
    // the buffer.
    std::vector<uint8_t> out(r.want.size(), 0x55);
    platform::readAlpha(*b, r.area, r.within, out);
    EXPECT_EQ(out, r.want) << r.name;
  }
  // A short buffer takes only what fits; nothing is written past it.
  std::vector<uint8_t> buffer(4, 0x55);
  platform::readAlpha(*b, {0, 0, 4, 4}, b->bounds(), std::span<uint8_t>(buffer.data(), 3));
  EXPECT_EQ(buffer, (std::vector<uint8_t>{0xA0, 0xA0, 0xA0, 0x55}));
  // After dispose every pixel reads 0.
  b->dispose();
  std::vector<uint8_t> gone(2, 0x55);
  // The limits still cover both pixels, so these zeros come from the dispose and not from
  // clipping.
  platform::readAlpha(*b, {0, 0, 2, 1}, {0, 0, 4, 4}, gone);
  EXPECT_EQ(gone, (std::vector<uint8_t>{0, 0}));
}

// A source rectangle, the destination point, and the whole 4 x 4 destination expected after the
// copy.
struct CopyCase {
  const char* name;
  double rx, ry, rw, rh, px, py;
  Grid want;
};

TEST(BitmapCopyPixels, ClipsTruncatesAndReplaces) {
  const CopyCase cases[] = {
      {"whole", 0, 0, 4, 4, 0, 0,
       {S(0, 0), S(1, 0), S(2, 0), S(3, 0), S(0, 1), S(1, 1), S(2, 1), S(3, 1), S(0, 2), S(1, 2), S(2, 2), S(3, 2),
        S(0, 3), S(1, 3), S(2, 3), S(3, 3)}},
      // Source rectangle partly outside: the missing part moves the destination.
      {"source outside", -1, -1, 3, 3, 0, 0, {D, D, D, D, D, S(0, 0), S(1, 0), D, D, S(0, 1), S(1, 1), D, D, D, D, D}},
      // Destination partly outside: only what lands inside is written.
      {"dest outside", 0, 0, 4, 4, 3, -2, {D, D, D, S(0, 2), D, D, D, S(0, 3), D, D, D, D, D, D, D, D}},
      {"nan width", 0, 0, NAN, 2, 0, 0, Grid(16, D)},
      {"zero size", 1, 1, 0, 3, 0, 0, Grid(16, D)},
      {"negative size", 2, 2, -2, -2, 0, 0, Grid(16, D)},
      {"nan point", 0, 0, 4, 4, NAN, 0, Grid(16, D)},
      // Fractional rectangle and point truncate toward zero: (0, 1, 2, 1) to (1, 0).
      {"fractional", 0.9, 1.99, 2.7, 1.2, 1.7, -0.5, {D, S(0, 1), S(1, 1), D, D, D, D, D, D, D, D, D, D, D, D, D}},
      {"missing", 5, 0, 2, 2, 0, 0, Grid(16, D)},
  };
  auto src = source4();
  for (const CopyCase& c : cases) {
    // A fresh destination full of D for each case, so every pixel the copy should not touch must
    // still read D. In the "dest outside" case the point (3, -2) sends source (0, 2) to (3, 0) and
    // (0, 3) to (3, 1), and the rest falls outside. In the "fractional" case y = -0.5 must become
    // 0; rounding down to -1 would lose the only row.
    auto dst = rt::New<BitmapData>(4, 4, true, int32_t(D));
    dst->copyPixels(src, rect(c.rx, c.ry, c.rw, c.rh), point(c.px, c.py));
    EXPECT_EQ(gridOf(*dst), c.want) << c.name;
  }
}

// Without merging, the source's alpha replaces the destination's, even when it is 0. An opaque
// destination takes the colour and keeps alpha 255.
TEST(BitmapCopyPixels, MergeOffPutsTransparentOverOpaque) {
  auto src = bitmapOf(1, 1, {0x00123456});
  auto dst = rt::New<BitmapData>(1, 1, true, int32_t(0xFF00FF00));
  dst->copyPixels(src, src->get_rect(), point(0, 0));
  EXPECT_EQ(uint32_t(dst->getPixel32(0, 0)), 0x00123456u);
  auto opaque = rt::New<BitmapData>(1, 1, false, 0);
  opaque->copyPixels(src, src->get_rect(), point(0, 0));
  EXPECT_EQ(uint32_t(opaque->getPixel32(0, 0)), 0xFF123456u);
}

// The output alpha is sA + dA * (255 - sA) / 255, and each colour is weighted by its share of it.
// For 0x80FF0000 over 0x800000FF, alpha is 128 + 64 = 192, red 255 * 128 / 192 = 170 (0xAA) and
// blue 255 * 64 / 192 = 85 (0x55).
TEST(BitmapCopyPixels, MergeOnIsSourceOverInStraightAlpha) {
  struct {
    uint32_t s, d, want;
  } cases[] = {
      {0x80FF0000, 0xFF0000FF, 0xFF80007F},
      {0xFF123456, 0x80ABCDEF, 0xFF123456},  // alpha 255 copies exactly
      {0x00FFFFFF, 0x7F010203, 0x7F010203},  // alpha 0 leaves exactly
      {0x80FF0000, 0x800000FF, 0xC0AA0055},  // outA 128 + 64, colours weighted
      {0x40FFFFFF, 0x00000000, 0x40FFFFFF},  // over nothing: the source
  };
  for (auto& c : cases) {
    auto src = bitmapOf(1, 1, {c.s});
    auto dst = bitmapOf(1, 1, {c.d});
    dst->copyPixels(src, src->get_rect(), point(0, 0), nullptr, nullptr, true);
    EXPECT_EQ(uint32_t(dst->getPixel32(0, 0)), c.want) << std::hex << c.s << " over " << c.d;
  }
}

TEST(BitmapCopyPixels, OverlappingSelfCopyActsAsIfCopiedFirst) {
  Grid g;
  // Alpha 255 throughout makes merging equal to plain copying, so one expected grid serves both
  // settings.
  for (uint32_t i = 0; i < 16; ++i) g.push_back(0xFF000000u + i);
  for (bool merge : {false, true}) {
    auto b = bitmapOf(4, 4, g);
    // Shifts right by one column. Copying in place from left to right would read pixels already
    // overwritten and turn a row 0 1 2 3 into 0 0 0 0 instead of 0 0 1 2.
    b->copyPixels(b, rect(0, 0, 3, 4), point(1, 0), nullptr, nullptr, merge);
    Grid want = g;
    for (int y = 0; y < 4; ++y) std::memmove(&want[size_t(y * 4 + 1)], &g[size_t(y * 4)], 3 * sizeof(uint32_t));
    EXPECT_EQ(gridOf(*b), want) << "merge " << merge;
    // Downward by one row as well.
    auto v = bitmapOf(4, 4, g);
    v->copyPixels(v, rect(0, 0, 4, 3), point(0, 1), nullptr, nullptr, merge);
    Grid down = g;
    // Rows 0 to 2 land on rows 1 to 3, and row 0 stays as it was. An in-place copy from the top
    // down would repeat row 0.
    std::memmove(&down[4], &g[0], 12 * sizeof(uint32_t));
    EXPECT_EQ(gridOf(*v), down) << "merge " << merge;
  }
}

TEST(BitmapCopyChannel, ReplacesOneChannel) {
  auto src = bitmapOf(2, 1, {0xFF400000, 0xFFC00000});
  auto dst = rt::New<BitmapData>(3, 1, true, int32_t(0xFF112233));
  using C = platform::BitmapDataChannel;
  // The source reds 0x40 and 0xC0 become the alphas of pixels 1 and 2; the other channels and
  // pixel 0 stay.
  dst->copyChannel(src, src->get_rect(), point(1, 0), C::RED, C::ALPHA);
  EXPECT_EQ(gridOf(*dst), (Grid{0xFF112233, 0x40112233, 0xC0112233}));
  dst->copyChannel(src, src->get_rect(), point(0, 0), C::ALPHA, C::BLUE);
  EXPECT_EQ(gridOf(*dst), (Grid{0xFF1122FF, 0x401122FF, 0xC0112233}));
  dst->copyChannel(src, src->get_rect(), point(0, 0), 3, C::BLUE);  // not one channel: nothing
  EXPECT_EQ(uint32_t(dst->getPixel32(0, 0)), 0xFF1122FFu);
}

TEST(BitmapColorTransform, TruncatesAndClamps) {
  auto b = rt::New<BitmapData>(2, 1, true, int32_t(0xFF808080));
  // Four multipliers, then four offsets, both in the order red, green, blue, alpha. Red is 128 *
  // 0.5 + 10 = 74 (0x4A) and alpha 255 * 0.8 = 204 (0xCC). The second pixel is outside the
  // rectangle.
  b->colorTransform(rect(0, 0, 1, 1), rt::New<platform::ColorTransform>(0.5, 1, 1, 0.8, 10, 0, 0, 0));
  EXPECT_EQ(gridOf(*b), (Grid{0xCC4A8080, 0xFF808080}));
  // Red goes past 255 and holds there, green goes below 0 and holds at 0, and blue 128.9 is cut to
  // 128.
  b->colorTransform(b->get_rect(), rt::New<platform::ColorTransform>(1, 1, 1, 1, 300, -300, 0.9, 0));
  EXPECT_EQ(gridOf(*b), (Grid{0xCCFF0080, 0xFFFF0080}));
}

// Fading depends on truncation: alpha 2 becomes 1.6, then 1, then 0. Rounding to nearest would
// turn 1.6 back into 2 and the fade would never end, which is why the loop has a limit of 100
// steps.
TEST(BitmapColorTransform, RepeatedFadeReachesZero) {
  auto b = rt::New<BitmapData>(1, 1, true, -1);
  auto fade = rt::New<platform::ColorTransform>(1, 1, 1, 0.8);
  int steps = 0;
  while (uint32_t(b->getPixel32(0, 0)) >> 24 && steps < 100) {
    b->colorTransform(b->get_rect(), fade);
    ++steps;
  }
  EXPECT_EQ(uint32_t(b->getPixel32(0, 0)), 0x00FFFFFFu);
  EXPECT_LT(steps, 30);
}

TEST(BitmapFillRect, ClipsToTheBitmap) {
  auto b = rt::New<BitmapData>(3, 2, true, 0);
  // Only column 2 and row 0 of the rectangle lie inside the bitmap.
  b->fillRect(rect(2, -1, 5, 2), int32_t(0x80FFFFFF));
  EXPECT_EQ(gridOf(*b), (Grid{0, 0, 0x80FFFFFF, 0, 0, 0}));
  auto o = rt::New<BitmapData>(1, 1, false, 0);
  o->fillRect(o->get_rect(), 0x00123456);
  EXPECT_EQ(uint32_t(o->getPixel32(0, 0)), 0xFF123456u);
}

TEST(BitmapLifetime, CloneDisposeAndVersion) {
  auto b = bitmapOf(2, 1, {0x11223344, 0x55667788});
  auto c = b->clone();
  EXPECT_NE(c.get(), b.get());
  EXPECT_EQ(gridOf(*c), gridOf(*b));
  c->setPixel32(0, 0, 0);
  EXPECT_EQ(uint32_t(b->getPixel32(0, 0)), 0x11223344u);

  // Reads, a fill that misses, and a lock with its unlock must all leave the version alone.
  uint64_t v = b->version();
  (void)b->getPixel32(0, 0);
  (void)b->getPixels(b->get_rect());
  b->fillRect(rect(5, 5, 1, 1), 0);  // misses: no change
  b->lock();
  b->unlock();
  EXPECT_EQ(b->version(), v);
  b->fillRect(b->get_rect(), 0);
  EXPECT_GT(b->version(), v);

  // Disposing twice is allowed. The size outlives the pixels, while later reads give 0 and writes,
  // fills, copies and draws are ignored.
  b->dispose();
  b->dispose();
  EXPECT_EQ(b->get_width(), 2);
  EXPECT_EQ(b->get_height(), 1);
  EXPECT_EQ(b->get_rect()->width, 2);
  EXPECT_EQ(b->getPixel32(0, 0), 0);
  b->setPixel32(0, 0, -1);
  b->fillRect(b->get_rect(), -1);
  b->copyPixels(c, c->get_rect(), point(0, 0));
  b->draw(c);
  EXPECT_EQ(b->getPixel32(0, 0), 0);
  EXPECT_EQ(b->getPixels(b->get_rect())->get_length(), 0);
  // A disposed source draws nothing.
  auto t = rt::New<BitmapData>(2, 1, true, 0);
  t->draw(b);
  t->copyPixels(b, b->get_rect(), point(0, 0));
  EXPECT_EQ(gridOf(*t), (Grid{0, 0}));
}

// Zero and negative sizes give a bitmap without pixels, whereas a width of 16385 throws.
TEST(BitmapLifetime, SizesAndErrors) {
  auto empty = rt::New<BitmapData>(0, 5);
  EXPECT_EQ(empty->get_width(), 0);
  EXPECT_EQ(empty->getPixel32(0, 0), 0);
  auto neg = rt::New<BitmapData>(-3, 4);
  EXPECT_EQ(neg->get_width(), 0);
  EXPECT_THROW(rt::New<BitmapData>(16385, 1), rt::KitError);
  platform::bootBitmap();
  rt::Value cls = rt::resolveClass("stagekit.display.BitmapData");
  // An instance made this way must still answer property reads, as a bitmap of size 0.
  rt::Value e = rt::createEmptyInstance(cls);
  EXPECT_EQ(rt::getProperty(e, "width").asNumber(), 0);
  EXPECT_EQ(rt::getProperty(e, "rect").toString(), "(x=0, y=0, w=0, h=0)");
}

TEST(BitmapByName, ConstructAndCallByName) {
  platform::bootBitmap();
  rt::Value cls = rt::resolveClass("stagekit.display.BitmapData");
  rt::Value b = rt::createInstance(cls, std::vector<rt::Value>{rt::Value(2), rt::Value(2)});
  // With only a size given, the bitmap is transparent and filled with opaque white; 0xFFFFFFFF
  // reads as -1 because pixels are signed 32-bit values.
  EXPECT_EQ(rt::callMethod(b, "getPixel32", std::vector<rt::Value>{rt::Value(0), rt::Value(0)}).asNumber(), -1);
  // A fractional coordinate passed by name is truncated, so 1.7 writes the pixel read back at (1,
  // 0).
  rt::callMethod(b, "setPixel32", std::vector<rt::Value>{rt::Value(1.7), rt::Value(0), rt::Value(0x10203040)});
  EXPECT_EQ(rt::callMethod(b, "getPixel32", std::vector<rt::Value>{rt::Value(1), rt::Value(0)}).asNumber(), 0x10203040);
  EXPECT_TRUE(rt::getProperty(b, "transparent").asBool());
  EXPECT_EQ(rt::getStatic(rt::resolveClass("stagekit.display.BitmapDataChannel"), "ALPHA").asNumber(), 8);
}

// A bitmap made with a fill holds no pixels until something reads, writes or
// uploads it; each sees exactly the fill (alpha forced on an opaque bitmap),
// and the pixels stay from then on.
TEST(BitmapLifetime, AMadeBitmapKeepsItsFillUntilItsPixelsAreNeeded) {
  // Each access is the first thing to need the pixels and returns the six it saw. Those that write
  // leave the fill's value in place, so one expected grid fits all cases.
  struct Case {
    const char* what;
    std::function<Grid(BitmapData&)> access;
  };
  const Grid transparentFill(6, 0x80112233u);
  const std::vector<Case> cases = {
      {"getPixel32", [](BitmapData& b) { return Grid(6, uint32_t(b.getPixel32(1, 1))); }},
      {"pixels", [](BitmapData& b) { return Grid(b.pixels(), b.pixels() + 6); }},
      {"clone", [](BitmapData& b) { return gridOf(*b.clone()); }},
      {"drawn into", [](BitmapData& b) {
         b.draw(bitmapOf(1, 1, {0}));  // a fully transparent source changes nothing
         return gridOf(b);
       }},
      {"copied from", [](BitmapData& b) {
         auto to = rt::New<BitmapData>(3, 2, true, 0);
         to->copyPixels(rt::Ref<BitmapData>(&b), b.get_rect(), point(0, 0));
         return gridOf(*to);
       }},
      {"setPixel32", [](BitmapData& b) {
         b.setPixel32(0, 0, int32_t(0x80112233u));
         return gridOf(b);
       }},
  };
  for (const Case& c : cases) {
    auto b = rt::New<BitmapData>(3, 2, true, int32_t(0x80112233u));
    const uint64_t version = b->version();
    EXPECT_TRUE(b->released()) << c.what;
    // textureView only looks and makes no pixels, unlike uploadView further down.
    EXPECT_EQ(b->textureView().pixels, nullptr) << c.what;
    // Nothing has been made yet, so there is nothing to release.
    EXPECT_EQ(b->releasePixels(), 0u) << c.what;
    EXPECT_EQ(c.access(*b), transparentFill) << c.what;
    EXPECT_FALSE(b->released()) << c.what;
    EXPECT_EQ(b->releasePixels(), 0u) << c.what;  // accessed: the pixels stay
    EXPECT_EQ(gridOf(*b), transparentFill) << c.what;
    // Reads make the pixels without a change; writes and draws count one.
    if (std::string(c.what) != "setPixel32" && std::string(c.what) != "drawn into") {
      EXPECT_EQ(b->version(), version) << c.what;
    }
  }

  // Opaque: the kept fill has its alpha forced like a filled pixel.
  auto opaque = rt::New<BitmapData>(2, 2, false, 0x00445566);
  EXPECT_EQ(gridOf(*opaque), Grid(4, 0xFF445566u));

  // Uploaded: the pixels are made for the upload, without counting as a
  // change, and stay.
  auto shown = rt::New<BitmapData>(4, 4, true, int32_t(0xFF00FF00u));
  const uint64_t shownVersion = shown->version();
  platform::gpu::TextureView view = shown->uploadView();
  ASSERT_NE(view.pixels, nullptr);
  EXPECT_EQ(Grid(view.pixels, view.pixels + 16), Grid(16, 0xFF00FF00u));
  EXPECT_EQ(view.version, shownVersion);
  EXPECT_EQ(shown->uploaded(), 0u);
  EXPECT_FALSE(shown->released());
  EXPECT_EQ(uint32_t(shown->getPixel32(3, 3)), 0xFF00FF00u);

  // A fill changed before its pixels were made changes the made pixels.
  auto changed = rt::New<BitmapData>(2, 1, true, 0);
  changed->fillRect(rect(0, 0, 1, 1), -1);
  EXPECT_EQ(gridOf(*changed), (Grid{0xFFFFFFFFu, 0}));
  // Disposed: no pixels, nothing to make again.
  auto disposed = rt::New<BitmapData>(2, 1, true, -1);
  disposed->dispose();
  // released() means the pixels can still be made from the kept fill, not merely that there are
  // none, so a disposed bitmap answers false.
  EXPECT_FALSE(disposed->released());
  EXPECT_EQ(disposed->getPixel32(0, 0), 0);
}
