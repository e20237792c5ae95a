// Frames: texture coordinates, cached matrices, the draw matrix with turns and
// flips, derived frames, pixels and the sort by number.
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrame.h"
#include "engine/graphics/frames/GxFramesCollection.h"
#include "runtime/Reflect.h"
#include "tests/engine/graphics/GraphicsFixtures.h"
#include "tests/engine/graphics/access/GxFrameAccess.h"

using gx::GxFrame;
using gx::GxMatrix;
using gx::GxPoint;
using gx::GxRect;
using gxtest::GraphicsTest;
using FrameAccess = gxtest::Access<GxFrame>;

namespace {

// Checks the geometry of frames: texture coordinates, the matrices that place a stored region
// inside its untrimmed image, cutting, painting and sorting by name. The fixture keeps a 256 by
// 256 graphic, and make() builds a frame over it in the order the matrices need: region, source
// size and offset, then cacheFrameMatrix. The expected numbers follow from two spaces, the stored
// pixels on the sheet and the untrimmed image, which differ by the offset and, for turned frames,
// by a quarter turn.
class FrameTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    graphic = cache().create(256, 256, 0, false, std::string("sheet"));
  }
  // A frame of the sheet, filled as a collection fills it.
  rt::Ref<GxFrame> make(GxRect* region, double sw, double sh, double ox = 0, double oy = 0, int32_t angle = 0,
                        bool flipX = false) {
    auto f = rt::New<GxFrame>(graphic.get(), angle, flipX);
    // Callers pass the pointer of a temporary reference, which lives until the call to make()
    // ends; the reference made here shares the region with it.
    f->set_frame(rt::Ref<GxRect>(region));
    f->sourceSize->set(sw, sh);
    f->offset->set(ox, oy);
    // This must come last: the cached matrices take in the size and offset set above, and later
    // changes to those do not refresh them by themselves.
    f->cacheFrameMatrix();
    return f;
  }
  static std::vector<double> six(const GxMatrix& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }
  rt::Ref<gx::GxGraphic> graphic;
};

}  // namespace

TEST_F(FrameTest, TextureCoordinatesHoldTheEdgesOverTheGraphicSize) {
  auto f = make(GxRect::get(100, 20, 30, 50).get(), 30, 50);
  EXPECT_DOUBLE_EQ(f->uv->x, 0.390625);
  EXPECT_DOUBLE_EQ(f->uv->y, 0.078125);
  // The uv width and height hold the right and bottom edges, not a size: (100 + 30) / 256 =
  // 0.5078125 and (20 + 50) / 256 = 0.2734375.
  EXPECT_DOUBLE_EQ(f->uv->width, 0.5078125);
  EXPECT_DOUBLE_EQ(f->uv->height, 0.2734375);
  auto uv = f->uv;
  // Clearing the region keeps the same uv object in place.
  f->set_frame(nullptr);
  EXPECT_EQ(f->uv, uv);
}

TEST_F(FrameTest, TileMatricesUndoTheQuarterTurn) {
  auto minus = make(GxRect::get(0, 0, 30, 50).get(), 50, 30, 2, 3, -90);
  // A stored point x,y goes to y + 2, 33 - x. The 30 by 50 region thus fills 2..52 by 3..33, which
  // is the upright 50 by 30 image moved by its offset; 33 is 30 + 3.
  EXPECT_EQ(FrameAccess::tileMatrix(*minus), (std::vector<double>{0, -1, 1, 0, 2, 33}));
  auto plus = make(GxRect::get(10, 10, 30, 50).get(), 50, 30, 0, 0, 90);
  EXPECT_EQ(FrameAccess::tileMatrix(*plus), (std::vector<double>{0, 1, -1, 0, 50, 0}));
  // The tile matrix starts from the region's own corner, the blit matrix from the sheet's. Sheet
  // point 10,10 gives 60 - 10 = 50 and 10 - 10 = 0, the same place the tile matrix gives for 0,0.
  EXPECT_EQ(FrameAccess::blitMatrix(*plus), (std::vector<double>{0, 1, -1, 0, 10 + 50, -10}));
  // A NaN region gives finite matrices of an empty frame.
  auto nan = make(GxRect::get(NAN, 0, NAN, 10).get(), 1, 1);
  for (double v : FrameAccess::tileMatrix(*nan)) EXPECT_FALSE(std::isnan(v));
}

TEST_F(FrameTest, DrawMatrixCombinesRequestedFlipsWithTheFramesOwn) {
  auto m = rt::New<GxMatrix>();
  auto flipped = make(GxRect::get(0, 0, 40, 10).get(), 40, 10, 0, 0, 0, true);
  // The requested flip and the frame's own flip cancel out, leaving the plain tile matrix.
  flipped->prepareMatrix(m.get(), 0, true);
  EXPECT_EQ(six(*m), FrameAccess::tileMatrix(*flipped));

  auto plain = make(GxRect::get(0, 0, 40, 10).get(), 40.7, 10);
  plain->prepareMatrix(m.get(), 0, true);
  EXPECT_DOUBLE_EQ(m->transformX(3, 0), 37);  // 40 - x: the truncated width

  auto upright = make(GxRect::get(0, 0, 40, 10).get(), 40, 10);
  upright->prepareMatrix(m.get(), 90);
  // The point x,y goes to 10 - y, x, so the 40 by 10 image becomes 10 by 40 and stays at
  // coordinates from 0 up.
  EXPECT_EQ(six(*m), (std::vector<double>{0, 1, -1, 0, 10, 0}));
  upright->prepareMatrix(m.get(), 90, true);
  EXPECT_DOUBLE_EQ(m->transformX(0, 0), 0);  // the flip shift is the swapped width, 10
  EXPECT_DOUBLE_EQ(m->transformX(0, 10), 10);
}

TEST_F(FrameTest, ClipToAndSubFrameToCutTheUntrimmedImage) {
  // The stored 10 by 10 pixels cover 5..15 of a 20 by 20 image; the cuts below are given in that
  // image's coordinates, not the sheet's.
  auto trimmed = make(GxRect::get(50, 60, 10, 10).get(), 20, 20, 5, 5);
  trimmed->name = "t";
  auto miss = GxRect::get(100, 100, 5, 5);
  auto empty = trimmed->clipTo(miss);
  EXPECT_EQ(empty->type, gx::GxFrameKind::EMPTY);
  EXPECT_EQ(empty->frame->width, 0);
  EXPECT_EQ(empty->offset->x, 0);
  EXPECT_EQ(empty->name, "t");
  EXPECT_EQ(empty->sourceSize->x, 20);
  // The rectangle asked for must come back unchanged, even when it misses the pixels.
  EXPECT_EQ(miss->x, 100);
  EXPECT_EQ(miss->y, 100);

  // The clip 0..8 meets the pixels 5..15 in 5..8, so 3 by 3 pixels remain. They keep their offset
  // of 5 and the full source size, so the clipped frame draws in the same place.
  auto corner = trimmed->clipTo(GxRect::get(0, 0, 8, 8));
  EXPECT_EQ(corner->type, gx::GxFrameKind::NORMAL);
  EXPECT_EQ(corner->frame->toString(), GxRect::get(50, 60, 3, 3)->toString());
  EXPECT_EQ(corner->offset->x, 5);
  EXPECT_EQ(corner->offset->y, 5);
  EXPECT_EQ(corner->sourceSize->x, 20);

  // Unlike a clip, a sub-frame measures from the corner of the cut: the offset becomes 5 - 3 = 2.
  // The cut reaches 23, past the pixels' end at 15, so all 10 stay. The name is not carried over.
  auto sub = trimmed->subFrameTo(GxRect::get(3, 3, 20, 20));
  EXPECT_EQ(sub->offset->x, 2);
  EXPECT_EQ(sub->offset->y, 2);
  EXPECT_EQ(sub->frame->width, 10);
  EXPECT_EQ(sub->frame->height, 10);
  EXPECT_EQ(sub->sourceSize->x, 20);
  EXPECT_FALSE(sub->name.has_value());

  auto whole = make(GxRect::get(10, 10, 20, 20).get(), 20, 20);
  whole->name = "w";
  whole->flipX = true;
  // One pixel goes from each side, 20 - 2 = 18. The name is kept but the flip is not, while copyTo
  // keeps the flip.
  auto inner = whole->setBorderTo(GxPoint::get(1, 1));
  EXPECT_EQ(inner->sourceSize->x, 18);
  EXPECT_EQ(inner->frame->toString(), GxRect::get(11, 11, 18, 18)->toString());
  EXPECT_EQ(inner->name, "w");
  EXPECT_FALSE(inner->flipX);
  EXPECT_TRUE(whole->copyTo()->flipX);

  // A turned frame: the clip comes back in stored orientation.
  auto turned = make(GxRect::get(0, 0, 30, 50).get(), 50, 30, 0, 0, -90);
  // Columns 0..10 of the upright image are rows 0..10 of the stored region, so the clip comes out
  // 30 wide and 10 high.
  auto left = turned->clipTo(GxRect::get(0, 0, 10, 30));
  EXPECT_EQ(left->frame->toString(), GxRect::get(0, 0, 30, 10)->toString());
}

TEST_F(FrameTest, PaintBuildsTheUntrimmedImage) {
  auto pixels = rt::New<platform::BitmapData>(16, 16, true, 0);
  pixels->fillRect(rt::New<platform::Rectangle>(2, 2, 4, 4), int32_t(0xFF112233));
  auto g = cache().add(rt::Value(pixels));
  auto f = rt::New<GxFrame>(g.get());
  f->set_frame(GxRect::get(2, 2, 4, 4));
  f->sourceSize->set(10, 10);
  f->offset->set(5, 5);
  f->cacheFrameMatrix();
  auto painted = f->paint();
  ASSERT_TRUE(painted);
  EXPECT_EQ(painted->get_width(), 10);
  // Sheet pixel 2,2 lands at the offset 5,5; what the trim removed, such as 4,4, is painted as
  // transparent.
  EXPECT_EQ(uint32_t(painted->getPixel32(5, 5)), 0xFF112233u);
  EXPECT_EQ(painted->getPixel32(4, 4), 0);

  // Unequal sides are needed here, as a square would hide whether the quarter turn swaps width and
  // height.
  f->sourceSize->set(20, 10);
  auto turned = f->paintRotatedAndFlipped(nullptr, nullptr, 90);
  EXPECT_EQ(turned->get_width(), 10);
  EXPECT_EQ(turned->get_height(), 20);

  // An oversize source size is refused: no bitmap, no error.
  f->sourceSize->set(1e6, 4);
  EXPECT_FALSE(f->paint());
}

TEST_F(FrameTest, SortOrdersByTheNumberBetweenPrefixAndPostfix) {
  auto named = [&](std::vector<std::string> names) {
    std::vector<rt::Ref<GxFrame>> frames;
    for (auto& n : names) {
      // Only the name is set, since the sort reads nothing else.
      auto f = rt::New<GxFrame>(graphic.get());
      f->name = n;
      frames.push_back(f);
    }
    return frames;
  };
  auto names = [](const std::vector<rt::Ref<GxFrame>>& frames) {
    std::vector<std::string> out;
    for (auto& f : frames) out.push_back(*f->name);
    return out;
  };
  auto run = named({"run10", "run9", "run", "runA"});
  GxFrame::sort(run, 3, 0);
  // The part after "run" is compared as a number, so 9 comes before 10. An empty part and "A" both
  // count as 0 and stay in the order given.
  EXPECT_EQ(names(run), (std::vector<std::string>{"run", "runA", "run9", "run10"}));
  auto idle = named({"idle0010.png", "idle0002.png"});
  // Cutting four characters at each end leaves "0010" and "0002", read as decimal 10 and 2 in
  // spite of the leading zeros.
  GxFrame::sort(idle, 4, 4);
  EXPECT_EQ(names(idle), (std::vector<std::string>{"idle0002.png", "idle0010.png"}));

  // Fractions are cut toward zero, too large a number stops at the int32 maximum, and a prefix
  // longer than the name gives 0. The prefix counts characters, not bytes, so 1 skips the whole
  // "é". Leading spaces are skipped, but then "0x10" reads only as far as its first 0.
  struct Case {
    const char* name;
    int32_t prefix, postfix, number;
  } cases[] = {{"a0x1F", 1, 0, 31}, {"a-2.5", 1, 0, -2}, {"a99999999999", 1, 0, 2147483647},
               {"ab", 5, 5, 0},     {"é12", 1, 0, 12},   {"x 7y", 1, 1, 7},
               // hexadecimal only at the very start of the part
               {"a 0x10", 1, 0, 0}, {"a-0x10", 1, 0, 0}, {"a+0X10", 1, 0, 0}, {"a0X10", 1, 0, 16}};
  for (const Case& c : cases) EXPECT_EQ(FrameAccess::nameNumber(c.name, c.prefix, c.postfix), c.number) << c.name;
}

TEST_F(FrameTest, DestroyReleasesThePooledParts) {
  auto f = make(GxRect::get(0, 0, 4, 4).get(), 4, 4);
  f->destroy();
  EXPECT_FALSE(f->frame);
  EXPECT_FALSE(f->sourceSize);
  EXPECT_TRUE(FrameAccess::tileMatrix(*f).empty());
  // The matrix starts with a scale of 2, so an identity afterwards shows that prepareMatrix
  // overwrote it even for a destroyed frame.
  auto m = rt::New<GxMatrix>(2, 0, 0, 2, 0, 0);
  f->prepareMatrix(m.get());
  EXPECT_TRUE(m->isIdentity());
  EXPECT_FALSE(f->paint());
  // A second destroy must be harmless, and the frame must still give its text without a name.
  f->destroy();
  EXPECT_EQ(f->toString(), "(name: null)");
  EXPECT_TRUE(rt::resolveClass("gx.graphics.frames.GxFrame").isObject());
}
