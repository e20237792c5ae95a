#include "tests/platform/text/TextFixture.h"

using namespace gxtest;

namespace {
const char* kBlock = "\xE2\x96\x88";
}

TEST_F(TextTest, TranslationShiftsTheDrawingExactly) {
  auto tf = field("Ab█ g", 16);
  tf->set_width(80);
  tf->set_height(30);
  Image a(120, 60), b(120, 60);
  tf->renderAt(a.surface(), 0, 0);
  tf->renderAt(b.surface(), 10, 5);
  int32_t inked = 0;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      uint32_t expect = (x >= 10 && y >= 5) ? a.at(x - 10, y - 5) : 0u;
      ASSERT_EQ(b.at(x, y), expect) << x << "," << y;
      inked += expect != 0;
    }
  EXPECT_GT(inked, 50);
}

TEST_F(TextTest, LinesBelowTheFieldDoNotShow) {
  auto tf = field(std::string(kBlock) + "\n" + kBlock + "\n" + kBlock, 20);
  double lineH = tf->layout().lines[0].height;
  tf->set_height(2 * lineH + 4);
  Image img(60, 120);
  tf->renderAt(img.surface(), 0, 0);
  EXPECT_EQ(tf->get_numLines(), 3);
  EXPECT_LE(img.ink(1).y1, int32_t(2 * lineH + 4));
  EXPECT_GE(img.ink().y1, int32_t(2 * lineH));
}

TEST_F(TextTest, LargeFieldAtNegativeOffsetClipsToTheTarget) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += "clipped text line █████\n";
  auto tf = field(text, 24);
  tf->set_width(600);
  tf->set_height(900);
  Image img(40, 40, 0xFF000000);
  tf->renderAt(img.surface(), -50, -30);
  tf->renderAt(img.surface(), 35, 38);
  tf->renderAt(img.surface(), -100000, 100000);
  platform::PixelBox clip{5, 5, 20, 20};
  tf->renderAt(img.surface(), -50, -30, &clip);
  EXPECT_GE(img.ink().x0, 0);
}

TEST_F(TextTest, GlyphCacheServesWarmDraws) {
  auto tf = field("cache me", 16);
  Image img(100, 30);
  tf->renderAt(img.surface(), 0, 0);
  auto& cache = platform::FontRegistry::get().glyphs();
  uint64_t loads = cache.loads();
  tf->renderAt(img.surface(), 0, 0);
  tf->set_text("me cache");
  tf->renderAt(img.surface(), 0, 0);
  EXPECT_EQ(cache.loads(), loads);
}

TEST(GlyphCache, EvictsLeastRecentlyUsed) {
  platform::resetText();
  ASSERT_TRUE(platform::registerBundledFonts());
  auto& reg = platform::FontRegistry::get();
  platform::Font& f = *reg.fonts().front();
  platform::GlyphCache cache(3);
  auto key = [&](uint32_t g) { return platform::GlyphKey{f.id(), 12 * 64, g, 0}; };
  for (uint32_t g = 30; g < 33; ++g) cache.get(f, key(g));
  cache.get(f, key(30));  // 30 is now the most recent
  cache.get(f, key(33));  // 31 leaves
  uint64_t loads = cache.loads();
  cache.get(f, key(30));
  cache.get(f, key(32));
  EXPECT_EQ(cache.loads(), loads);
  cache.get(f, key(31));
  EXPECT_EQ(cache.loads(), loads + 1);
  EXPECT_EQ(cache.size(), 3u);
  platform::resetText();
}
