// Frame collections and single-image frames.
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"
#include "tests/engine/graphics/GraphicsFixtures.h"

using gx::GxFrameCollectionType;
using gx::GxImageFrame;
using gx::GxPoint;
using gx::GxRect;
using gxtest::GraphicsTest;

// Checks how regions, named frames and single-image frames attach to a graphic and are found
// again. Where a test needs a graphic it takes one from the cache and builds collections over it;
// constructing a collection registers it on that graphic under its type, so later requests can
// find it there. Many checks compare pointers: the same pointer means reuse, a different one means
// a new object. Order counts, because earlier steps leave frames and collections behind that later
// lookups and counts see.
TEST_F(GraphicsTest, CheckFrameClampsToTheBitmap) {
  auto g = cache().create(16, 16, 0);
  auto c = rt::New<gx::GxFramesCollection>(g.get());
  struct Case {
    double x, y, w, h, ex, ey, ew, eh;
  } cases[] = {{-10, 5, 30, 30, 0, 5, 16, 11}, {20, 0, 5, 5, 16, 0, 0, 5}, {2, 3, 4, 5, 2, 3, 4, 5},
               // a negative size (a damaged atlas) gives an empty frame where it starts
               {10, 12, -6, -2, 10, 12, 0, 0}};
  // The edges are clamped, not the origin and size apart. For x -10 and width 30 the right edge is
  // 20, so the span -10..20 becomes 0..16; y 5..35 becomes 5..16, height 11. A region starting
  // past the right edge, x 20, ends up at 16 with width 0 and keeps its height.
  for (const Case& k : cases) {
    auto r = GxRect::get(k.x, k.y, k.w, k.h);
    // The rectangle passed in is changed and handed back, so the expected text must be built from
    // the case's own numbers and not from r.
    EXPECT_EQ(c->checkFrame(r), r);
    EXPECT_EQ(r->toString(), GxRect::get(k.ex, k.ey, k.ew, k.eh)->toString()) << k.x << "," << k.y;
  }
  // A NaN position passes through the clamp as NaN; it is not turned into 0 or an edge.
  auto nan = c->checkFrame(GxRect::get(NAN, 1, 4, 4));
  EXPECT_TRUE(std::isnan(nan->x));
  // The base collection has no border of its own to add and throws; GxImageFrame supports the
  // call, as the image frame test below shows.
  EXPECT_THROW(c->addBorder(GxPoint::get(1, 1)), rt::Error);
}

TEST_F(GraphicsTest, CollectionsIndexFramesByNameFirstComeFirstKept) {
  auto g = cache().create(16, 16, 0);
  auto c = rt::New<gx::GxFramesCollection>(g.get(), GxFrameCollectionType::USER("mine"));
  // Nothing was added by hand: the constructor registered the collection. A newly made USER type
  // finds it, so the lookup goes by the user name and not by the type object.
  EXPECT_EQ(g->getFramesCollections(GxFrameCollectionType::USER("mine")).size(), 1u);
  EXPECT_TRUE(g->getFramesCollections(GxFrameCollectionType::USER("other")).empty());
  auto first = c->addAtlasFrame(GxRect::get(0, 0, 4, 4), GxPoint::get(4, 4), GxPoint::get(0, 0), "a");
  // The name is already taken, so the first frame comes back and the new region is ignored. The
  // count stays 1, which is why the empty frame below lands at index 1.
  auto second = c->addAtlasFrame(GxRect::get(4, 4, 4, 4), GxPoint::get(4, 4), GxPoint::get(0, 0), "a");
  EXPECT_EQ(first, second);
  EXPECT_EQ(c->get_numFrames(), 1);
  auto empty = c->addEmptyFrame(GxRect::get(0, 0, 5, 6));
  EXPECT_EQ(c->getByIndex(1), empty);
  EXPECT_EQ(empty->sourceSize->y, 6);
  // No name is a searchable value too: it matches the unnamed empty frame at index 1, not "a" at
  // 0.
  EXPECT_EQ(c->getIndexByName(std::nullopt), 1);
  EXPECT_EQ(c->getIndexByName(std::string("a")), 0);
  EXPECT_FALSE(c->getByIndex(-1));
  EXPECT_FALSE(c->getByIndex(c->get_numFrames()));
  EXPECT_FALSE(c->getByName("b"));
  EXPECT_EQ(c->getFrameIndex(empty), 1);
  // A destroyed collection still answers: its count drops to 0 and a lookup by name, here through
  // reflection, gives null instead of failing.
  c->destroy();
  EXPECT_EQ(c->get_numFrames(), 0);
  EXPECT_TRUE(rt::callMethod(rt::Value(c), "getByName", std::vector<rt::Value>{rt::Value("a")}).isNull());
}

TEST_F(GraphicsTest, CollectionTypesCompareByIndexAndUserName) {
  EXPECT_TRUE(GxFrameCollectionType::equals(GxFrameCollectionType::USER("a"), GxFrameCollectionType::USER("a")));
  EXPECT_FALSE(GxFrameCollectionType::equals(GxFrameCollectionType::USER("a"), GxFrameCollectionType::USER("b")));
  EXPECT_FALSE(GxFrameCollectionType::equals(GxFrameCollectionType::IMAGE(), GxFrameCollectionType::TILES()));
  EXPECT_TRUE(GxFrameCollectionType::equals(GxFrameCollectionType::create("ATLAS"), GxFrameCollectionType::ATLAS()));
  rt::Value name[] = {rt::Value("x")};
  EXPECT_TRUE(GxFrameCollectionType::equals(GxFrameCollectionType::create("USER", name), GxFrameCollectionType::USER("x")));
  // The argument count must fit the type: USER needs its name, IMAGE takes none, and an unknown
  // type name throws as well.
  EXPECT_THROW(GxFrameCollectionType::create("USER"), rt::Error);
  EXPECT_THROW(GxFrameCollectionType::create("IMAGE", name), rt::Error);
  EXPECT_THROW(GxFrameCollectionType::create("SPRITES"), rt::Error);
}

TEST_F(GraphicsTest, ImageFramesAreFoundAgainOnTheirGraphic) {
  auto g = cache().create(32, 32, 0);
  auto whole = GxImageFrame::fromGraphic(g.get());
  EXPECT_EQ(GxImageFrame::fromGraphic(g.get()), whole);
  EXPECT_EQ(g->get_imageFrame(), whole);
  auto part = GxImageFrame::fromGraphic(g.get(), GxRect::get(1, 2, 8, 8));
  // Regions are matched with a small tolerance: a height off by 1e-8 finds the same frame, one off
  // by 0.001 makes a new one.
  EXPECT_EQ(GxImageFrame::fromGraphic(g.get(), GxRect::get(1, 2, 8, 8 + 1e-8)), part);
  EXPECT_NE(GxImageFrame::fromGraphic(g.get(), GxRect::get(1, 2, 8, 8.001)), part);
  // A width of 0 means the rest of the graphic from x: 32 - 4 = 28.
  auto zeroWidth = GxImageFrame::fromGraphic(g.get(), GxRect::get(4, 0, 0, 0));
  EXPECT_EQ(zeroWidth->get_frame()->frame->width, 28);
  // The reuse does not reach a region given with zeros, so the same request makes another frame.
  EXPECT_NE(GxImageFrame::fromGraphic(g.get(), GxRect::get(4, 0, 0, 0)), zeroWidth);
  EXPECT_FALSE(GxImageFrame::fromRectangle(rt::Value("missing.png")));

  // The border is cut from each side of the whole region: 0,0,32,32 becomes 1,1,30,30.
  auto bordered = rt::refCast<GxImageFrame>(whole->addBorder(GxPoint::get(1, 1)));
  ASSERT_TRUE(bordered);
  EXPECT_EQ(bordered->border->x, 1);
  EXPECT_EQ(bordered->get_frame()->frame->toString(), GxRect::get(1, 1, 30, 30)->toString());
  // addBorder makes a new frame per call; the two are equal in region and border but are not the
  // same object.
  auto again = rt::refCast<GxImageFrame>(whole->addBorder(GxPoint::get(1, 1)));
  EXPECT_NE(again, bordered);
  EXPECT_TRUE(again->equals(bordered->get_frame()->frame, bordered->border));

  // The frame's region, 1,2,8,8, leads back to the image frame already registered for it.
  auto fromFrame = GxImageFrame::fromFrame(part->get_frame());
  EXPECT_EQ(fromFrame, part);
  auto empty = GxImageFrame::fromEmptyFrame(g.get(), GxRect::get(0, 0, 7, 7));
  EXPECT_EQ(GxImageFrame::fromEmptyFrame(g.get(), GxRect::get(0, 0, 7, 7)), empty);
  EXPECT_EQ(empty->get_frame()->type, gx::GxFrameKind::EMPTY);

  whole->destroy();
  EXPECT_FALSE(whole->get_frame());
}

TEST_F(GraphicsTest, BorderedCopiesAreCachedUnderTheirDerivedKey) {
  assets->addImage("i.png", 32, 32, int32_t(0xFF00FF00));
  auto framed = GxImageFrame::fromBitmapAddSpacesAndBorders(rt::Value("i.png"), GxPoint::get(2, 2));
  ASSERT_TRUE(framed);
  auto bordered = cache().get(std::string("i.png_Border:2_2"));
  ASSERT_TRUE(bordered);
  // The border is added on both sides: 32 + 2 * 2 = 36. The image itself therefore starts at 2,2.
  EXPECT_EQ(bordered->width, 36);
  EXPECT_EQ(framed->get_frame()->frame->toString(), GxRect::get(2, 2, 32, 32)->toString());
  EXPECT_EQ(uint32_t(bordered->bitmap->getPixel32(0, 0)), 0xFF00FF00u);  // the edge is repeated
  auto second = GxImageFrame::fromBitmapAddSpacesAndBorders(rt::Value("i.png"), GxPoint::get(2, 2));
  // The bordered graphic is taken from the cache again, but each call still adds its own image
  // frame to it.
  EXPECT_EQ(second->parent, bordered.get());
  EXPECT_EQ(bordered->getFramesCollections(GxFrameCollectionType::IMAGE()).size(), 3u);  // whole, and one per call
}

TEST_F(GraphicsTest, GraphicFromFrameIsKeyedByTheFrameName) {
  assets->addImage("a.png", 16, 16);
  auto g = cache().add(rt::Value("a.png"));
  auto c = rt::New<gx::GxFramesCollection>(g.get());
  auto f = c->addAtlasFrame(GxRect::get(0, 0, 8, 8), GxPoint::get(8, 8), GxPoint::get(0, 0), "idle0000");
  auto fromFrame = gx::GxGraphic::fromFrame(f);
  EXPECT_EQ(fromFrame->key, "a.png:idle0000");
  EXPECT_EQ(fromFrame->get_imageFrame()->get_frame()->name, "idle0000");
  // Without a name the region's text takes its place in the key, so unnamed frames with different
  // regions get different keys.
  auto unnamed = c->addSpriteSheetFrame(GxRect::get(8, 8, 8, 8));
  EXPECT_EQ(gx::GxGraphic::fromFrame(unnamed)->key, "a.png:(x: 8 | y: 8 | w: 8 | h: 8)");
}
