// Tile frames: the grid rule, reuse, positions, atlas rows, padded and
// combined sheets.
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "tests/engine/graphics/GraphicsFixtures.h"

using gx::GxPoint;
using gx::GxRect;
using gx::GxTileFrames;
using gxtest::GraphicsTest;

TEST_F(GraphicsTest, TheGridTakesWholeTilesOnly) {
  struct Case {
    int32_t width;
    double tile, spacing;
    // Columns are the whole tiles that fit: 100 / 30 gives 3 and drops the last 10 pixels. No
    // spacing is needed after the last tile, so 62 holds 30 + 2 + 30. A tile width of 0 means the
    // whole width, hence one column. A spacing of -10 cancels a tile of 10, and that step of 0
    // must give no columns instead of a division by zero.
    int32_t columns;
  } cases[] = {{100, 30, 0, 3}, {62, 30, 2, 2}, {50, 0, 0, 1}, {50, 10, -10, 0}, {10, 20, 0, 0}};
  int32_t color = 0;
  for (const Case& c : cases) {
    // Two rows use a 50 x 30 graphic; the changing colour keeps their requests to the cache
    // different.
    auto g = cache().create(c.width, 30, ++color);
    auto tiles = GxTileFrames::fromGraphic(g.get(), GxPoint::get(c.tile, 30), nullptr, GxPoint::get(c.spacing, 0));
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->numCols, c.columns) << c.width << " / " << c.tile;
    EXPECT_EQ(tiles->get_numFrames(), c.columns * tiles->numRows);
  }
}

TEST_F(GraphicsTest, TileSetsAreReusedForEqualSettings) {
  auto g = cache().create(64, 64, 0);
  auto tiles = GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16));
  EXPECT_EQ(tiles->numCols, 4);
  EXPECT_EQ(tiles->numRows, 4);
  EXPECT_EQ(GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16)), tiles);
  // Spacing and region are part of what makes two requests equal, so changing either one gives
  // another set.
  EXPECT_NE(GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16), nullptr, GxPoint::get(1, 1)), tiles);
  EXPECT_NE(GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16), GxRect::get(0, 0, 32, 32)), tiles);
  // A region size of 0 reaches to the edge of the graphic: 64 - 16 = 48.
  auto grown = GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16), GxRect::get(16, 0, 0, 0));
  EXPECT_EQ(grown->region->width, 48);
  // The stored region now reads 48 wide, not the 0 that was asked for, and the same zero-sized
  // request is expected to give a new set.
  EXPECT_NE(GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16), GxRect::get(16, 0, 0, 0)), grown);

  // The column is not held to the row's width: column 4 of row 0 runs on to index 0 * 4 + 4, the
  // first tile of row 1. A negative column gives null, and so does row 4, whose index 16 is past
  // the last of the 16 frames.
  EXPECT_EQ(tiles->getByTilePosition(tiles->numCols, 0), tiles->frames[4]);
  EXPECT_FALSE(tiles->getByTilePosition(-1, 0));
  EXPECT_FALSE(tiles->getByTilePosition(0, 4));

  auto bordered = rt::refCast<GxTileFrames>(tiles->addBorder(GxPoint::get(1, 1)));
  // The border comes off both sides, 16 - 2 = 14, while the grid keeps its step of 16. Frame 5 is
  // column 1, row 1, so it starts at 16 + 1 = 17 on both axes.
  EXPECT_EQ(bordered->tileSize->x, 14);
  EXPECT_EQ(bordered->border->x, 1);
  EXPECT_EQ(bordered->numCols, 4);
  EXPECT_EQ(bordered->frames[5]->frame->toString(), GxRect::get(17, 17, 14, 14)->toString());
  EXPECT_EQ(tiles->addBorder(GxPoint::get(1, 1)), bordered);
  EXPECT_TRUE(tiles->equals(GxPoint::weak(16, 16)));
  tiles->destroy();
  EXPECT_FALSE(tiles->equals(GxPoint::weak(16, 16)));
}

TEST_F(GraphicsTest, TilesOfOneAtlasFrame) {
  auto g = cache().create(64, 64, 0);
  auto atlas = rt::New<gx::GxAtlasFrames>(g.get());
  auto frame = atlas->addAtlasFrame(GxRect::get(10, 10, 32, 16), GxPoint::get(32, 16), GxPoint::get(0, 0), "strip");
  auto tiles = GxTileFrames::fromFrame(frame, GxPoint::get(16, 16));
  ASSERT_TRUE(tiles);
  EXPECT_EQ(tiles->numCols, 2);
  // Tiles are cut inside the frame but placed on the graphic: the frame starts at x 10, so its
  // second tile is at 10 + 16 = 26.
  EXPECT_EQ(tiles->frames[1]->frame->x, 26);
  EXPECT_EQ(GxTileFrames::fromFrame(frame, GxPoint::get(16, 16)), tiles);
  // The same tile size over the whole graphic must not find the set made from the frame.
  EXPECT_NE(GxTileFrames::fromGraphic(g.get(), GxPoint::get(16, 16)), tiles);
}

TEST_F(GraphicsTest, AtlasFramesByPrefixFormOneSortedRow) {
  auto g = cache().create(64, 64, 0);
  auto atlas = rt::New<gx::GxAtlasFrames>(g.get());
  int32_t x = 0;
  // The names are added out of order so that the sorting shows, and "other" has to be left out by
  // the prefix.
  for (const char* name : {"walk0003.png", "walk0001.png", "other", "walk0002.png"})
    atlas->addAtlasFrame(GxRect::get(x += 8, 0, 8, 8), GxPoint::get(8, 8), GxPoint::get(0, 0), std::string(name));
  auto row = GxTileFrames::fromAtlasByPrefix(atlas, "walk");
  ASSERT_TRUE(row);
  ASSERT_EQ(row->get_numFrames(), 3);
  EXPECT_EQ(*row->frames[0]->name, "walk0001.png");
  EXPECT_EQ(*row->frames[2]->name, "walk0003.png");
  EXPECT_EQ(row->numCols, 3);
  // A prefix without a match and an empty list both give null, not an empty row.
  EXPECT_FALSE(GxTileFrames::fromAtlasByPrefix(atlas, "run"));
  EXPECT_FALSE(GxTileFrames::fromFrames({}));
  auto other = cache().create(8, 8, 1);
  auto foreign = rt::New<gx::GxAtlasFrames>(other.get());
  auto f = foreign->addAtlasFrame(GxRect::get(0, 0, 8, 8), GxPoint::get(8, 8), GxPoint::get(0, 0), "x");
  // A row has a single parent graphic, so frames from two graphics are refused.
  EXPECT_FALSE(GxTileFrames::fromFrames({row->frames[0], f}));
  // The row shares its frames: destroying it leaves them to the atlas.
  row->destroy();
  EXPECT_TRUE(atlas->getByName("walk0001.png")->frame);
}

TEST_F(GraphicsTest, CombinedSheetsPackTilesInReadingOrder) {
  auto a = cache().create(32, 32, int32_t(0xFFFF0000));
  auto b = cache().create(32, 32, int32_t(0xFF0000FF));
  auto ta = GxTileFrames::fromGraphic(a.get(), GxPoint::get(16, 16));
  auto tb = GxTileFrames::fromGraphic(b.get(), GxPoint::get(16, 16));
  auto sheet = GxTileFrames::combineTileFrames({ta, tb});
  ASSERT_TRUE(sheet);
  // Eight 16 x 16 tiles cover 2048 pixels, whose square root is about 45. Two whole tiles fit in
  // that, which makes 2 columns and 4 rows.
  EXPECT_EQ(sheet->parent->width, 32);
  EXPECT_EQ(sheet->parent->height, 64);
  EXPECT_EQ(sheet->numCols, 2);
  EXPECT_EQ(sheet->numRows, 4);
  EXPECT_EQ(uint32_t(sheet->parent->bitmap->getPixel32(0, 0)), 0xFFFF0000u);
  // Row 40 lies in the third tile row (32 to 47), where the second graphic's tiles begin after the
  // first one's four.
  EXPECT_EQ(uint32_t(sheet->parent->bitmap->getPixel32(0, 40)), 0xFF0000FFu);
  EXPECT_EQ(sheet->frames[6]->frame->y, 48);

  // A tile wider than the square root of the area: still one column.
  auto thin = cache().create(32, 2, 3);
  // The area is 32 * 2 = 64 with a root of 8, into which no 32-pixel tile fits, so the column
  // count has to be raised to 1.
  auto narrow = GxTileFrames::combineTileFrames({GxTileFrames::fromGraphic(thin.get(), GxPoint::get(32, 2))});
  ASSERT_TRUE(narrow);
  EXPECT_EQ(narrow->numCols, 1);
  EXPECT_EQ(narrow->parent->width, 32);

  auto sets = GxTileFrames::combineTileSets({rt::New<platform::BitmapData>(16, 16), nullptr}, GxPoint::get(8, 8),
                                            nullptr, GxPoint::get(1, 1));
  ASSERT_TRUE(sets);
  // The null entry adds nothing; the 16 x 16 bitmap alone gives four 8 x 8 tiles.
  EXPECT_EQ(sets->get_numFrames(), 4);
  EXPECT_EQ(sets->frames[0]->frame->x, 1);
}

TEST_F(GraphicsTest, PaddedSheetsRepeatTileEdges) {
  assets->addImage("t.png", 32, 16, int32_t(0xFF336699));
  auto padded = GxTileFrames::fromBitmapAddSpacesAndBorders(rt::Value("t.png"), GxPoint::get(16, 16), nullptr,
                                                             GxPoint::get(1, 1));
  ASSERT_TRUE(padded);
  auto sheet = cache().get(std::string("t.png_FrameSize:16_16_Border:1_1"));
  ASSERT_TRUE(sheet);
  // Each tile gains one border pixel on either side: 2 * (16 + 2) = 36. The second frame therefore
  // starts at 18 + 1 = 19.
  EXPECT_EQ(sheet->width, 36);
  EXPECT_EQ(padded->get_numFrames(), 2);
  EXPECT_EQ(padded->frames[1]->frame->toString(), GxRect::get(19, 1, 16, 16)->toString());
  // This pixel is in the border, outside the first frame, and still has the tile's colour.
  EXPECT_EQ(uint32_t(sheet->bitmap->getPixel32(0, 0)), 0xFF336699u);
  EXPECT_EQ(GxTileFrames::fromBitmapAddSpacesAndBorders(rt::Value("t.png"), GxPoint::get(16, 16), nullptr,
                                                        GxPoint::get(1, 1)),
            padded);
}
