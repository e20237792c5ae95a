// Frames out of an atlas: single images, tile sheets with borders, and the
// LibGDX text, read back by the LibGDX reader.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "tests/engine/render/atlas/AtlasFixture.h"

namespace gxtest {
namespace {

using gx::GxNode;
using gx::GxPoint;
using rt::Value;

using AtlasFrames = AtlasTest;

void expectRegion(const gx::GxFrame* frame, double x, double y, double width, double height) {
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->frame->x, x);
  EXPECT_EQ(frame->frame->y, y);
  EXPECT_EQ(frame->frame->width, width);
  EXPECT_EQ(frame->frame->height, height);
}

TEST_F(AtlasFrames, ANodeGivesItsImageAsOneFrameOfTheAtlasGraphic) {
  auto a = atlas();
  a->addNode(Value(distinct(20, 60)), std::string("tall"));
  rt::Ref<GxNode> node = a->addNode(Value(distinct(10, 10, 2)), std::string("small"));
  rt::Ref<gx::GxImageFrame> image = node->getImageFrame();
  ASSERT_TRUE(image);
  ASSERT_EQ(image->frames.size(), 1u);
  EXPECT_EQ(image->parent, a->get_graphic().get());
  expectRegion(image->frames[0].get(), 0, 61, 10, 10);
  // The atlas bitmap is cached under the atlas name.
  EXPECT_EQ(gx::GxG::bitmap->get(std::string("atlas")), a->get_graphic());
}

TEST_F(AtlasFrames, ATileSheetIsPaddedOnceAndCutWithItsBorder) {
  auto a = atlas();
  Bitmap sheet = distinct(16, 8);  // two 8 x 8 tiles side by side
  auto tiles = a->addNodeWithSpacesAndBorders(Value(sheet), std::string("sheet"), GxPoint::get(8, 8), nullptr,
                                              GxPoint::get(1, 1));
  ASSERT_TRUE(tiles);
  ASSERT_EQ(tiles->frames.size(), 2u);
  // Padded to 20 x 10: each tile is cut 10 x 10 and shows its inner 8 x 8.
  expectRegion(tiles->frames[0].get(), 1, 1, 8, 8);
  expectRegion(tiles->frames[1].get(), 11, 1, 8, 8);
  ASSERT_EQ(keys(*a).size(), 1u);
  rt::Ref<GxNode> node = a->getNode(keys(*a)[0]);
  expectRect(node.get(), 0, 0, 21, 11);
  // The tile's own pixels, with its edge repeated into the border.
  EXPECT_EQ(a->bitmapData->getPixel32(11, 1), sheet->getPixel32(8, 0));
  EXPECT_EQ(a->bitmapData->getPixel32(10, 1), sheet->getPixel32(8, 0));

  auto again = a->addNodeWithSpacesAndBorders(Value(sheet), std::string("sheet"), GxPoint::get(8, 8), nullptr,
                                              GxPoint::get(1, 1));
  ASSERT_TRUE(again);
  EXPECT_EQ(keys(*a).size(), 1u) << "the node is reused";
  ASSERT_EQ(again->frames.size(), 2u);
  expectRegion(again->frames[1].get(), 11, 1, 8, 8);

  EXPECT_FALSE(a->addNodeWithSpacesAndBorders(Value(distinct(4, 4)), std::nullopt, GxPoint::get(2, 2), nullptr));
}

TEST_F(AtlasFrames, TheLibGdxTextListsTheNodesInPackingOrder) {
  const std::string header = "\natlas\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  auto empty = atlas();
  EXPECT_EQ(empty->getLibGdxData(), header);

  struct Case {
    bool rotate;
    const char* sizes;
  };
  for (const Case& c : {Case{false, "21, 61"}, Case{true, "61, 21"}}) {
    SCOPED_TRACE(c.rotate);
    auto a = atlas("atlas", false, 1, c.rotate);
    a->addNode(Value(distinct(20, 60)), std::string("img"));
    EXPECT_EQ(a->getLibGdxData(), header + "img\n  rotate: false\n  xy: 0, 0\nsize: " + c.sizes +
                                      "\norig: " + c.sizes + "\n  offset: 0, 0\n  index: -1\n");
    a->destroy();
  }

  // Read back, the regions are the node sizes, border included.
  auto a = atlas();
  a->addNode(Value(distinct(20, 60)), std::string("img"));
  a->addNode(Value(distinct(10, 10, 2)), std::string("small"));
  std::string text = a->getLibGdxData();
  auto read = gx::GxAtlasFrames::fromLibGdx(Value(a->bitmapData->clone()), Value(text));
  ASSERT_TRUE(read);
  ASSERT_EQ(read->frames.size(), 2u);
  expectRegion(read->getByName("img").get(), 0, 0, 21, 61);
  expectRegion(read->getByName("small").get(), 0, 61, 11, 11);
}

}  // namespace
}  // namespace gxtest
