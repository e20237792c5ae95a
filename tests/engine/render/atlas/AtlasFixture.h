#pragma once
// Shared set-up of the atlas tests: the render fixture (booted modules, a
// fresh cache and main camera) plus bitmaps whose every pixel is distinct,
// and checks of node rectangles and copied pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/atlas/GxAtlas.h"
#include "tests/engine/render/RenderFixture.h"

namespace gxtest {

class AtlasTest : public RenderTest {
 protected:
  using Bitmap = rt::Ref<platform::BitmapData>;
  void TearDown() override;

  // An opaque bitmap whose pixels all differ (within 256 x 256), told apart
  // from other bitmaps by seed.
  static Bitmap distinct(int32_t width, int32_t height, int32_t seed = 1);
  // An atlas made here; destroyed at the end of the test.
  rt::Ref<gx::GxAtlas> atlas(std::string name = "atlas", bool powerOfTwo = false, int32_t border = 1,
                             bool rotate = false, rt::Ref<gx::GxPoint> minSize = nullptr,
                             rt::Ref<gx::GxPoint> maxSize = nullptr);
  static void expectRect(const gx::GxNode* node, int32_t x, int32_t y, int32_t width, int32_t height);
  // Every pixel of source sits unchanged at (x, y) of target.
  static void expectCopied(const platform::BitmapData& target, const platform::BitmapData& source, int32_t x,
                           int32_t y);
  // The keys of the atlas's nodes in its map's order.
  static std::vector<std::string> keys(const gx::GxAtlas& atlas);

 private:
  std::vector<rt::Ref<gx::GxAtlas>> made_;
};

}  // namespace gxtest
