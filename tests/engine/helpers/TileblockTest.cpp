// Tile blocks filled from a sheet: growth to whole tiles, clearing, the
// share of empty cells and the tile size taken from the sheet.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/graphics/frames/GxTileFrames.h"
#include "engine/math/GxRandom.h"
#include "engine/tile/GxTileblock.h"
#include "platform/bitmap/BitmapData.h"
#include "tests/engine/helpers/HelpersFixture.h"

using gx::GxTileblock;

namespace gxtest {
namespace {

class Tileblock : public HelpersTest {
 protected:
  // The cells whose top-left pixel is not transparent.
  static int32_t filledCells(const rt::Ref<GxTileblock>& b, int32_t tile) {
    int32_t n = 0;
    for (int32_t y = 0; y < int32_t(b->get_height()); y += tile)
      for (int32_t x = 0; x < int32_t(b->get_width()); x += tile) n += alpha(b, x, y) != 0;
    return n;
  }
};

// An opaque sheet of n tiles of size x size side by side.
rt::Ref<platform::BitmapData> sheet(int32_t n, int32_t size) {
  return rt::New<platform::BitmapData>(n * size, size, true, int32_t(0xFF336699u));
}

TEST_F(Tileblock, GrowsToWholeTilesAndFillsEveryCell) {
  auto b = rt::New<GxTileblock>(0, 0, 100, 50);
  b->loadTiles(rt::Value(sheet(3, 16)), 16, 16);
  EXPECT_EQ(b->get_width(), 112);
  EXPECT_EQ(b->get_height(), 64);
  EXPECT_EQ(filledCells(b, 16), 7 * 4);
  b->destroy();
}

TEST_F(Tileblock, KeepsAWholeSizeAndClearsItFirst) {
  auto b = rt::New<GxTileblock>(0, 0, 64, 64);
  b->get_pixels()->fillRect(rt::New<platform::Rectangle>(0, 0, 64, 64), int32_t(0xFFFF0000u));
  gx::GxG::random->set_initialSeed(7);
  b->loadTiles(rt::Value(sheet(2, 16)), 16, 16, 2);
  EXPECT_EQ(b->get_width(), 64);
  const int32_t filled = filledCells(b, 16);
  EXPECT_GT(filled, 0);
  EXPECT_LT(filled, 16);  // about half the cells stay empty...
  for (int32_t y = 0; y < 64; y += 16)
    for (int32_t x = 0; x < 64; x += 16) EXPECT_NE(pixel(b, x, y), 0xFFFF0000u);  // ...and cleared
  b->destroy();
}

TEST_F(Tileblock, TileSizeFromTheSheetAndGuards) {
  auto b = rt::New<GxTileblock>(0, 0, 32, 32);
  b->setTile(0, 0, 0);  // nothing loaded: nothing happens
  b->loadTiles(rt::Value());
  b->loadFrames(nullptr);
  EXPECT_FALSE(b->tileSprite);
  b->loadTiles(rt::Value(sheet(3, 16)));
  ASSERT_TRUE(b->tileSprite);
  EXPECT_EQ(b->tileSprite->numFrames, 3);
  EXPECT_EQ(b->tileSprite->frameWidth, 16);
  EXPECT_EQ(b->tileSprite->frameHeight, 16);
  b->destroy();
  EXPECT_FALSE(b->tileSprite);
}

}  // namespace
}  // namespace gxtest
