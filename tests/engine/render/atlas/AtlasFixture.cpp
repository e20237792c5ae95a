/*
 * Builds the atlases and test bitmaps and does the comparisons that the atlas tests share. Each
 * atlas made through atlas() is also held in made_, which TearDown walks.
 */
#include "tests/engine/render/atlas/AtlasFixture.h"

namespace gxtest {

void AtlasTest::TearDown() {
  // Runs before the base TearDown, while the render fixture is still up. Some tests destroy their
  // atlas themselves, so destroy must tolerate a second call.
  for (auto& a : made_) a->destroy();
  made_.clear();
  RenderTest::TearDown();
}

AtlasTest::Bitmap AtlasTest::distinct(int32_t width, int32_t height, int32_t seed) {
  auto b = rt::New<platform::BitmapData>(width, height, true, 0);
  // Red holds the low byte of x, green that of y and blue the seed: with seed 2, pixel (3, 4) is
  // 0xFF030402. Column 256 repeats column 0.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      b->setPixel32(x, y, int32_t(0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | uint32_t(seed & 0xFF)));
  return b;
}

rt::Ref<gx::GxAtlas> AtlasTest::atlas(std::string name, bool powerOfTwo, int32_t border, bool rotate,
                                      rt::Ref<gx::GxPoint> minSize, rt::Ref<gx::GxPoint> maxSize) {
  auto a = rt::New<gx::GxAtlas>(std::move(name), powerOfTwo, border, rotate, minSize, maxSize);
  made_.push_back(a);
  return a;
}

void AtlasTest::expectRect(const gx::GxNode* node, int32_t x, int32_t y, int32_t width, int32_t height) {
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->get_x(), x);
  EXPECT_EQ(node->get_y(), y);
  EXPECT_EQ(node->get_width(), width);
  EXPECT_EQ(node->get_height(), height);
}

void AtlasTest::expectCopied(const platform::BitmapData& target, const platform::BitmapData& source, int32_t x,
                             int32_t y) {
  // Counts mismatches so that a bad copy gives one failure rather than one per pixel.
  int32_t wrong = 0;
  for (int32_t sy = 0; sy < source.get_height(); ++sy)
    for (int32_t sx = 0; sx < source.get_width(); ++sx)
      if (target.getPixel32(x + sx, y + sy) != source.getPixel32(sx, sy)) ++wrong;
  EXPECT_EQ(wrong, 0) << "pixels that differ";
}

std::vector<std::string> AtlasTest::keys(const gx::GxAtlas& atlas) {
  std::vector<std::string> out;
  // A destroyed atlas has null nodes and gives an empty list.
  if (atlas.nodes)
    for (const auto& e : atlas.nodes->entries()) out.push_back(e.first);
  return out;
}

}  // namespace gxtest
