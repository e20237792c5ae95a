/*
 * Draws text fields into pixel images and checks where the ink lands and what is reused between
 * draws. Some tests render straight to a surface at a whole-pixel offset; others go through
 * BitmapData::draw with a matrix or clip. Reuse is judged from outside: by the glyph cache's load
 * count, by getting the same identity bitmap back, and by version and change counters that must
 * hold still until the text changes.
 */
#include "platform/display/Stage.h"
#include "tests/platform/text/TextFixture.h"
#include "tests/platform/text/access/TextFieldAccess.h"

using namespace gxtest;
using TextAccess = gxtest::Access<platform::TextField>;

namespace {
// U+2588, the full block: a solid glyph, so its ink has plain edges to measure.
const char* kDrawBlock = "\xE2\x96\x88";
}

TEST_F(TextTest, TranslationShiftsTheDrawingExactly) {
  auto tf = field("Ab█ g", 16);
  tf->set_width(80);
  tf->set_height(30);
  Image a(120, 60), b(120, 60);
  TextAccess::renderAt(*tf, a.surface(), 0, 0);
  TextAccess::renderAt(*tf, b.surface(), 10, 5);
  int32_t inked = 0;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      // The second image is the first moved by (10, 5): its pixel (12, 7) must equal (2, 2) of the
      // first, and the strips left and above must stay blank.
      uint32_t expect = (x >= 10 && y >= 5) ? a.at(x - 10, y - 5) : 0u;
      ASSERT_EQ(b.at(x, y), expect) << x << "," << y;
      inked += expect != 0;
    }
  // Two blank images would match as well, so some ink is required.
  EXPECT_GT(inked, 50);
}

TEST_F(TextTest, LinesBelowTheFieldDoNotShow) {
  auto tf = field(std::string(kDrawBlock) + "\n" + kDrawBlock + "\n" + kDrawBlock, 20);
  double lineH = tf->layout().lines[0].height;
  // Room for two lines and four spare pixels; the third block starts too low to fit.
  tf->set_height(2 * lineH + 4);
  Image img(60, 120);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  EXPECT_EQ(tf->get_numLines(), 3);
  // The upper bound counts even the faintest pixel, so nothing may leak below the field. The lower
  // bound then shows that the second line was drawn.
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
  TextAccess::renderAt(*tf, img.surface(), -50, -30);
  // Only 5 by 2 pixels of the 40 by 40 target remain from this corner. The draw before it is cut
  // at the left and top, and the one after lies wholly outside.
  TextAccess::renderAt(*tf, img.surface(), 35, 38);
  TextAccess::renderAt(*tf, img.surface(), -100000, 100000);
  platform::PixelBox clip{5, 5, 20, 20};
  TextAccess::renderAt(*tf, img.surface(), -50, -30, &clip);
  EXPECT_GE(img.ink().x0, 0);
}

TEST_F(TextTest, GlyphCacheServesWarmDraws) {
  auto tf = field("cache me", 16);
  Image img(100, 30);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  auto& cache = platform::FontRegistry::get().glyphs();
  uint64_t loads = cache.loads();
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  // The same characters in another order need no new glyph, so the load count must not move.
  tf->set_text("me cache");
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  EXPECT_EQ(cache.loads(), loads);
}

TEST(GlyphCache, EvictsLeastRecentlyUsed) {
  platform::resetText();
  ASSERT_TRUE(platform::registerBundledFonts());
  auto& reg = platform::FontRegistry::get();
  platform::Font& f = *reg.fonts().front();
  platform::GlyphCache cache(3);
  auto key = [&](uint32_t g) { return platform::GlyphKey{f.id(), 12 * 64, g, 0}; };
  // Fills the three places with 30, 31 and 32, so 31 is the oldest once 30 has been asked for
  // again.
  for (uint32_t g = 30; g < 33; ++g) cache.get(f, key(g));
  cache.get(f, key(30));  // 30 is now the most recent
  cache.get(f, key(33));  // 31 leaves
  uint64_t loads = cache.loads();
  cache.get(f, key(30));
  cache.get(f, key(32));
  EXPECT_EQ(cache.loads(), loads);
  // 31 was dropped, so it costs one load and pushes out another glyph; the size stays at three.
  cache.get(f, key(31));
  EXPECT_EQ(cache.loads(), loads + 1);
  EXPECT_EQ(cache.size(), 3u);
  platform::resetText();
}

namespace {
// Copies the bitmap into an Image so that ink() can measure it. The default threshold leaves out
// faint edge pixels.
Image::Box inkOf(platform::BitmapData& bd, uint32_t minAlpha = 0x80) {
  Image img(bd.get_width(), bd.get_height());
  for (int32_t y = 0; y < img.height; ++y)
    for (int32_t x = 0; x < img.width; ++x) img.px[size_t(y * img.width + x)] = uint32_t(bd.getPixel32(x, y));
  return img.ink(minAlpha);
}
}  // namespace

TEST_F(TextTest, BitmapDrawTranslatesAndScales) {
  auto tf = field(kDrawBlock, 20);
  auto base = rt::New<platform::BitmapData>(100, 80, true, 0);
  base->draw(tf);
  auto moved = rt::New<platform::BitmapData>(100, 80, true, 0);
  uint64_t v = moved->version();
  moved->draw(tf, rt::New<platform::Matrix>(1, 0, 0, 1, 10, 5));
  EXPECT_GT(moved->version(), v);
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 100; ++x)
      ASSERT_EQ(moved->getPixel32(x, y), (x >= 10 && y >= 5) ? base->getPixel32(x - 10, y - 5) : 0) << x << "," << y;

  auto scaled = rt::New<platform::BitmapData>(100, 80, true, 0);
  scaled->draw(tf, rt::New<platform::Matrix>(2, 0, 0, 2, 0, 0));
  auto b1 = inkOf(*base), b2 = inkOf(*scaled);
  ASSERT_GE(b1.x0, 0);
  // Scaling may blend an edge into the next pixel, hence the tolerance of one.
  EXPECT_NEAR(b2.x0, 2 * b1.x0, 1);
  EXPECT_NEAR(b2.y0, 2 * b1.y0, 1);
  EXPECT_NEAR(b2.x1 - b2.x0, 2 * (b1.x1 - b1.x0), 1);
  EXPECT_NEAR(b2.y1 - b2.y0, 2 * (b1.y1 - b1.y0), 1);
  // Eight pixels in from the corner lies inside the doubled block, where the colour must still be
  // solid white.
  EXPECT_EQ(scaled->getPixel32(2 * b1.x0 + 8, 2 * b1.y0 + 8), int32_t(0xFFFFFFFF));
}

TEST_F(TextTest, BitmapDrawKeepsTheIdentityRenderingUntilAChange) {
  auto tf = field("rotate me", 16);
  int32_t ox = 0, oy = 0;
  auto first = TextAccess::identityBitmap(*tf, ox, oy);
  ASSERT_TRUE(first);
  EXPECT_EQ(TextAccess::identityBitmap(*tf, ox, oy), first);
  auto target = rt::New<platform::BitmapData>(100, 100, true, 0);
  auto m = rt::New<platform::Matrix>();
  m->rotate(0.5);
  // A rotated draw must leave the kept upright rendering in place and not replace it.
  target->draw(tf, m);
  EXPECT_EQ(TextAccess::identityBitmap(*tf, ox, oy), first);
  EXPECT_GE(inkOf(*target, 1).x0, 0);
  tf->set_text("changed");
  EXPECT_NE(TextAccess::identityBitmap(*tf, ox, oy), first);
  // A field without text has nothing to render and gives no bitmap.
  EXPECT_FALSE(TextAccess::identityBitmap(*field(""), ox, oy));
}

TEST_F(TextTest, BitmapDrawHonoursTheClipAndOpaqueTargets) {
  auto tf = field("█████", 20);
  auto opaque = rt::New<platform::BitmapData>(120, 40, false, int32_t(0xFF000080));
  // The clip covers x from 20 up to but not including 50. Outside it the background must be
  // untouched, and alpha stays 0xFF throughout.
  opaque->draw(tf, nullptr, nullptr, platform::BlendMode::NORMAL, rt::New<platform::Rectangle>(20, 0, 30, 40));
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 120; ++x) {
      uint32_t p = uint32_t(opaque->getPixel32(x, y));
      ASSERT_EQ(p >> 24, 0xFFu);
      if (x < 20 || x >= 50) {
        ASSERT_EQ(p, 0xFF000080u) << x << "," << y;
      }
    }
  EXPECT_EQ(uint32_t(opaque->getPixel32(30, 15)), 0xFFFFFFFFu);
}

TEST_F(TextTest, OnTheStageTheChangeCounterFollowsTheText) {
  auto stage = rt::New<platform::Stage>();
  auto tf = field("on stage", 16);
  stage->addChild(tf);
  rt::Value v(tf);
  rt::setProperty(v, "x", rt::Value(30));
  rt::setProperty(v, "y", rt::Value(12.5));
  rt::setProperty(v, "alpha", rt::Value(0.5));
  EXPECT_EQ(tf->x, 30);
  EXPECT_EQ(tf->y, 12.5);
  EXPECT_EQ(rt::getProperty(v, "alpha"), rt::Value(0.5));
  EXPECT_EQ(tf->get_stage(), stage.get());
  // The display tree measures the field box.
  auto bounds = tf->getBounds(nullptr);
  EXPECT_EQ(bounds->x, 30);
  // The width is that of the field's box, not of the short text inside it.
  EXPECT_EQ(bounds->width, 100);

  int32_t ox, oy;
  // Read before the first rendering, so the later comparison also proves that building the bitmap
  // does not count as a change.
  uint64_t changes = TextAccess::changeCount(*tf);
  auto bmp = TextAccess::identityBitmap(*tf, ox, oy);
  ASSERT_TRUE(bmp);
  uint64_t version = bmp->version();
  auto target = rt::New<platform::BitmapData>(200, 50, true, 0);
  target->draw(tf);
  target->draw(tf, rt::New<platform::Matrix>(2, 0, 0, 2, 0, 0));
  EXPECT_EQ(TextAccess::changeCount(*tf), changes);
  EXPECT_EQ(TextAccess::identityBitmap(*tf, ox, oy), bmp);
  // The same bitmap could have been redrawn in place; an unchanged version rules that out.
  EXPECT_EQ(bmp->version(), version);
  tf->set_text("changed");
  EXPECT_GT(TextAccess::changeCount(*tf), changes);
  EXPECT_NE(TextAccess::identityBitmap(*tf, ox, oy), bmp);
}
