/*
 * Checks the bitmap helpers against small pictures whose results can be worked out by hand:
 * channel arithmetic, comparing, blending, recolouring, padding frames, rotation sheets, disposal
 * and text maps. Input comes from plain filled bitmaps or from a sheet whose pixels encode their
 * own position, so a copied pixel tells where it came from. Pixels are read as signed numbers and
 * cast to unsigned before they are compared with hex colours. Some helpers change their arguments,
 * so several tests look at the inputs after the call as well as at the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/Boot.h"
#include "engine/util/GxBitmapDataUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxStringUtil.h"
#include "runtime/Reflect.h"

using gx::GxBitmapDataUtil;
using platform::BitmapData;
using Bitmap = rt::Ref<BitmapData>;

namespace {

class BitmapHelpers : public ::testing::Test {
 protected:
  void SetUp() override { gx::bootBase(); }
  void TearDown() override { gx::resetBase(); }
};

Bitmap filled(int32_t w, int32_t h, uint32_t c) { return rt::New<BitmapData>(w, h, true, int32_t(c)); }

// Pixel (x, y) of a sheet: distinct per position, opaque.
uint32_t sheetPixel(int32_t x, int32_t y) { return 0xFF000000u | uint32_t(y) << 8 | uint32_t(x); }

}  // namespace

TEST_F(BitmapHelpers, GetDiffWrapsIntoAByte) {
  // A negative difference wraps by 256: 10 - 20 = -10 gives 246.
  EXPECT_EQ(GxBitmapDataUtil::getDiff(10, 20), 246);
  EXPECT_EQ(GxBitmapDataUtil::getDiff(20, 10), 10);
  EXPECT_EQ(GxBitmapDataUtil::getDiff(5, 5), 0);
  // The weight is out of 256: (200 x 128 + 100 x 128) / 256 = 150. With 201 the result is 150.5,
  // and the fraction is dropped.
  EXPECT_EQ(GxBitmapDataUtil::mergeColorComponent(200, 100, 128), 150);
  EXPECT_EQ(GxBitmapDataUtil::mergeColorComponent(201, 100, 128), 150);  // rounded down
}

TEST_F(BitmapHelpers, CompareCodesAndTheDifferenceBitmap) {
  auto a = filled(10, 10, 0x80112233);
  EXPECT_EQ(GxBitmapDataUtil::compare(a, a), rt::Value(0));
  EXPECT_EQ(GxBitmapDataUtil::compare(a, a->clone()), rt::Value(0));
  // Both sides differ here, yet the code is the one for width, so width is tested before height.
  // The next line differs in height alone.
  EXPECT_EQ(GxBitmapDataUtil::compare(a, filled(11, 12, 0)), rt::Value(-3));
  EXPECT_EQ(GxBitmapDataUtil::compare(a, filled(10, 11, 0)), rt::Value(-4));

  auto p = filled(3, 2, 0x80102030), q = filled(3, 2, 0x80102030);
  p->setPixel32(1, 1, int32_t(0x80102030u));
  q->setPixel32(1, 1, int32_t(0x40102030u));  // alpha only
  q->setPixel32(2, 0, int32_t(0x80142a20u));  // colour
  rt::Value d = GxBitmapDataUtil::compare(p, q);
  auto* diff = d.as<BitmapData>();
  ASSERT_TRUE(diff);
  // When only alpha differs, the result is white with the alpha difference: 0x80 - 0x40 = 0x40.
  EXPECT_EQ(uint32_t(diff->getPixel32(1, 1)), 0x40FFFFFFu);
  // Colour differences are taken per channel and wrap: 0x10 - 0x14 gives 0xFC, 0x20 - 0x2A gives
  // 0xF6 and 0x30 - 0x20 gives 0x10. The result is opaque, while equal pixels stay 0.
  EXPECT_EQ(uint32_t(diff->getPixel32(2, 0)), 0xFFFCF610u);
  EXPECT_EQ(diff->getPixel32(0, 0), 0);
  EXPECT_EQ(diff->getPixel32(0, 1), 0);
}

TEST_F(BitmapHelpers, MergeBlendsClipsAndReportsTheClip) {
  auto src = filled(4, 4, 0x80C04020);
  auto copyAll = filled(4, 4, 0xFF000000);
  // The rectangle is cloned because merge writes its clipping back into the one it gets. A
  // multiplier of 256 takes the source channel whole, alpha included, and 0 keeps the target's.
  GxBitmapDataUtil::merge(src, src->get_rect()->clone(), copyAll, rt::New<platform::Point>(), 256, 256, 256, 256);
  EXPECT_EQ(uint32_t(copyAll->getPixel32(3, 3)), 0x80C04020u);
  auto keep = filled(4, 4, 0xFF010203);
  GxBitmapDataUtil::merge(src, src->get_rect()->clone(), keep, rt::New<platform::Point>(), 0, 0, 0, 0);
  EXPECT_EQ(uint32_t(keep->getPixel32(0, 0)), 0xFF010203u);
  auto half = filled(4, 4, 0xFF000000);
  GxBitmapDataUtil::merge(src, src->get_rect()->clone(), half, rt::New<platform::Point>(), 128, 128, 128, 128);
  // Each channel is the rounded-down mean: alpha (0x80 + 0xFF) / 2 = 0xBF, red 0xC0 / 2 = 0x60,
  // and so on.
  EXPECT_EQ(uint32_t(half->getPixel32(1, 1)), 0xBF602010u);

  // A source rectangle from x = -3 moves the point 3 right and shortens the width.
  auto dst = filled(8, 4, 0);
  auto rect = rt::New<platform::Rectangle>(-3, 0, 5, 2);
  auto at = rt::New<platform::Point>(0, 0);
  GxBitmapDataUtil::merge(src, rect, dst, at, 256, 256, 256, 256);
  // Three of the five columns lie left of the source, so 5 - 3 = 2 remain and land in target
  // columns 3 and 4.
  EXPECT_EQ(rect->toString(), "(x=0, y=0, w=2, h=2)");
  EXPECT_EQ(at->x, 3);
  EXPECT_EQ(dst->getPixel32(2, 0), 0);
  EXPECT_EQ(uint32_t(dst->getPixel32(3, 0)), 0x80C04020u);
  EXPECT_EQ(uint32_t(dst->getPixel32(4, 1)), 0x80C04020u);
  EXPECT_EQ(dst->getPixel32(5, 0), 0);

  // NaN in either the rectangle or the point makes merge leave the target alone.
  auto untouched = filled(2, 2, 0xFF0000FF);
  GxBitmapDataUtil::merge(src, rt::New<platform::Rectangle>(0, 0, NAN, 2), untouched, rt::New<platform::Point>(), 256,
                          256, 256, 256);
  GxBitmapDataUtil::merge(src, src->get_rect()->clone(), untouched, rt::New<platform::Point>(NAN, 0), 256, 256, 256,
                          256);
  EXPECT_EQ(uint32_t(untouched->getPixel32(0, 0)), 0xFF0000FFu);
}

TEST_F(BitmapHelpers, ReplaceColorHasThreeResults) {
  auto b = filled(3, 2, 0xFF000000);
  // No match gives null. A match without asking for positions gives an empty array, so callers can
  // tell the two apart.
  EXPECT_FALSE(GxBitmapDataUtil::replaceColor(b, int32_t(0xFFFFFFFF), 1));
  b->setPixel32(2, 0, -1);
  b->setPixel32(1, 1, -1);
  auto changed = GxBitmapDataUtil::replaceColor(b, -1, int32_t(0xFF00FF00));
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->length(), 0);
  EXPECT_EQ(uint32_t(b->getPixel32(2, 0)), 0xFF00FF00u);
  auto positions = GxBitmapDataUtil::replaceColor(b, int32_t(0xFF00FF00), 7, true);
  // Positions come row by row, so (2, 0) stands before (1, 1).
  ASSERT_EQ(positions->length(), 2);
  EXPECT_EQ(positions->get(0).toString(), "(x: 2 | y: 0)");
  EXPECT_EQ(positions->get(1).toString(), "(x: 1 | y: 1)");
  // A region: only its pixels, and none outside the bitmap.
  auto r = GxBitmapDataUtil::replaceColor(b, int32_t(0xFF000000), 0, true, gx::GxRect::get(-1, 0, 2, 5));
  // The region spans columns -1 to 0 and rows 0 to 4. Inside the 3 x 2 bitmap that leaves column 0
  // with two rows, so two pixels change. The array returned earlier must not be altered by this
  // call.
  ASSERT_EQ(r->length(), 2);
  EXPECT_EQ(positions->get(0).toString(), "(x: 2 | y: 0)");
  EXPECT_EQ(b->getPixel32(0, 0), 0);
  EXPECT_EQ(b->getPixel32(0, 1), 0);
}

TEST_F(BitmapHelpers, SpacesAndBordersAroundEachFrame) {
  auto sheet = rt::New<BitmapData>(64, 32, true, 0);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 64; ++x) sheet->setPixel32(x, y, int32_t(sheetPixel(x, y)));
  auto out = GxBitmapDataUtil::addSpacesAndBorders(sheet, gx::GxPoint::get(32, 32), gx::GxPoint::get(2, 0),
                                                    gx::GxPoint::get(1, 1));
  // Each 32-pixel frame grows by a border on both sides to 34. Two of them and one gap of 2 make
  // 34 + 2 + 34 = 70, and the single row is 34 high.
  ASSERT_EQ(out->get_width(), 70);
  ASSERT_EQ(out->get_height(), 34);
  // Frames at (1, 1) and (37, 1).
  for (int32_t f = 0; f < 2; ++f) {
    // The step between frames is 34 + 2 = 36. Output row 5 is sheet row 4 because of the top
    // border.
    int32_t ox = 1 + f * 36;
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x)
        ASSERT_EQ(uint32_t(out->getPixel32(ox + x, 1 + y)), sheetPixel(f * 32 + x, y)) << f << " " << x << "," << y;
    // Borders repeat the edge pixels, corners the corner pixels.
    EXPECT_EQ(uint32_t(out->getPixel32(ox - 1, 5)), sheetPixel(f * 32, 4));
    EXPECT_EQ(uint32_t(out->getPixel32(ox + 32, 5)), sheetPixel(f * 32 + 31, 4));
    EXPECT_EQ(uint32_t(out->getPixel32(ox + 7, 0)), sheetPixel(f * 32 + 7, 0));
    EXPECT_EQ(uint32_t(out->getPixel32(ox + 7, 33)), sheetPixel(f * 32 + 7, 31));
    EXPECT_EQ(uint32_t(out->getPixel32(ox - 1, 0)), sheetPixel(f * 32, 0));
    EXPECT_EQ(uint32_t(out->getPixel32(ox + 32, 33)), sheetPixel(f * 32 + 31, 31));
  }
  // The spacing between the padded frames stays transparent.
  EXPECT_EQ(out->getPixel32(34, 10), 0);
  EXPECT_EQ(out->getPixel32(35, 10), 0);
  // A frame side below 1 makes the region one frame.
  auto one = GxBitmapDataUtil::addSpacesAndBorders(sheet, gx::GxPoint::get(0, 0), nullptr, gx::GxPoint::get(1, 1));
  // The whole sheet counts as one frame here, and a null spacing adds nothing: 64 + 2 = 66 wide.
  EXPECT_EQ(one->get_width(), 66);
  EXPECT_EQ(one->get_height(), 34);
  EXPECT_EQ(uint32_t(one->getPixel32(65, 33)), sheetPixel(63, 31));
}

TEST_F(BitmapHelpers, RotationSheets) {
  auto brush = rt::New<BitmapData>(20, 10, true, int32_t(0xFFFF0000));
  auto sheet = GxBitmapDataUtil::generateRotations(brush);
  // A cell is as wide as the brush's longer side, 20, and the default sheet has 4 x 4 of them,
  // 22.5 degrees apart.
  EXPECT_EQ(sheet->get_width(), 80);
  EXPECT_EQ(sheet->get_height(), 80);
  // Cell 0 (0 degrees): the brush centred in its 20 x 20 cell.
  EXPECT_EQ(sheet->getPixel32(10, 2), 0);
  // The brush is 10 high in a 20-high cell, so it fills rows 5 to 14: row 2 is empty and row 7 is
  // red.
  EXPECT_EQ(uint32_t(sheet->getPixel32(10, 7)), 0xFFFF0000u);
  EXPECT_EQ(uint32_t(sheet->getPixel32(1, 10)), 0xFFFF0000u);
  // Cell 4 (row 1, column 0) is 90 degrees: upright.
  EXPECT_EQ(uint32_t(sheet->getPixel32(10, 21)), 0xFFFF0000u);
  // This cell starts at (0, 20). The upright brush fills its columns 5 to 14, which leaves column
  // 2 empty.
  EXPECT_EQ(sheet->getPixel32(2, 30), 0);
  auto padded = GxBitmapDataUtil::generateRotations(brush, 16, false, true);
  // The last argument enlarges the cells from 20 to 30 pixels: 4 x 30 = 120.
  EXPECT_EQ(padded->get_width(), 120);
  EXPECT_EQ(padded->get_height(), 120);
  auto ten = GxBitmapDataUtil::generateRotations(brush, 10);
  EXPECT_EQ(ten->get_width(), 80);  // 4 columns
  EXPECT_EQ(ten->get_height(), 60);  // 3 rows
  // A count of 0 still gives a sheet of one cell.
  auto none = GxBitmapDataUtil::generateRotations(brush, 0);
  EXPECT_EQ(none->get_width(), 20);
  EXPECT_EQ(none->get_height(), 20);
  // 20 x 10 pixels at 4 bytes each.
  EXPECT_EQ(GxBitmapDataUtil::getMemorySize(brush), 800);
}

TEST_F(BitmapHelpers, DestroyUtilDisposesBitmaps) {
  auto b = filled(32, 32, -1);
  // A bitmap of the wanted size is handed back untouched. One differing side is enough to dispose
  // it and return null.
  EXPECT_EQ(gx::GxDestroyUtil::disposeIfNotEqual(b, 32, 32), b);
  EXPECT_EQ(b->getPixel32(0, 0), -1);
  EXPECT_FALSE(gx::GxDestroyUtil::disposeIfNotEqual(b, 32, 16));
  EXPECT_TRUE(b->disposed());
  auto c = filled(1, 1, -1);
  EXPECT_FALSE(gx::GxDestroyUtil::dispose(c));
  EXPECT_TRUE(c->disposed());
  EXPECT_FALSE(gx::GxDestroyUtil::dispose(nullptr));
  EXPECT_FALSE(gx::GxDestroyUtil::disposeIfNotEqual(nullptr, 1, 1));
}

TEST_F(BitmapHelpers, BitmapToCsv) {
  auto b = rt::New<BitmapData>(2, 2, true, int32_t(0xFF000000));
  b->setPixel32(1, 0, -1);
  b->setPixel32(0, 1, int32_t(0x80FF0000));
  // Black pixels become 1 and others 0, and the second argument swaps them. A scale of 2 repeats
  // each number twice across and each row twice down.
  EXPECT_EQ(gx::GxStringUtil::bitmapToCSV(b), "1, 0\n0, 1");
  EXPECT_EQ(gx::GxStringUtil::bitmapToCSV(b, true), "0, 1\n1, 0");
  EXPECT_EQ(gx::GxStringUtil::bitmapToCSV(b, false, 2), "1, 1, 0, 0\n1, 1, 0, 0\n0, 0, 1, 1\n0, 0, 1, 1");
  auto map = rt::newArray({rt::Value(int32_t(0xFFFF0000)), rt::Value(int32_t(0xFFFFFFFF))});
  // With a map, each number is the colour's index in it, or -1 when it is absent, as black is
  // here. Alpha is ignored, so the half-transparent red still matches entry 0.
  EXPECT_EQ(gx::GxStringUtil::bitmapToCSV(b, false, 1, map), "-1, 1\n0, -1");
  EXPECT_EQ(map->get(0).asNumber(), 0xFF0000);  // the caller's map lost its alpha
}
