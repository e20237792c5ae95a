// Text sprites stamped onto an atlas: their own frames out of one texture,
// one batch for both, a changed text shown anew, a text too large refused.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/render/GxDrawQuadsItem.h"
#include "engine/render/GxText.h"
#include "tests/engine/render/access/GxCameraAccess.h"
#include "tests/engine/render/atlas/AtlasFixture.h"

namespace gxtest {
namespace {

using gx::GxG;
using gx::GxText;
using rt::Value;

class TextStamp : public AtlasTest {
 protected:
  static rt::Ref<GxText> text(const std::string& s) { return rt::New<GxText>(0, 0, 60, s); }
  // The pixels of the atlas where the text's frame lies.
  static std::vector<int32_t> shown(const gx::GxAtlas& a, const GxText& t) {
    std::vector<int32_t> out;
    const gx::GxRect& r = *t.frame->frame;
    for (int32_t y = 0; y < rt::toInt32(r.height); ++y)
      for (int32_t x = 0; x < rt::toInt32(r.width); ++x)
        out.push_back(a.bitmapData->getPixel32(rt::toInt32(r.x) + x, rt::toInt32(r.y) + y));
    return out;
  }
  // The text's own rendering, made apart.
  static std::vector<int32_t> rendered(const std::string& s) {
    auto t = text(s);
    (void)t->get_width();
    std::vector<int32_t> out;
    for (int32_t y = 0; y < t->graphic->height; ++y)
      for (int32_t x = 0; x < t->graphic->width; ++x) out.push_back(t->graphic->bitmap->getPixel32(x, y));
    t->destroy();
    return out;
  }
};

TEST_F(TextStamp, TwoTextsShowTheirOwnFramesFromOneBatch) {
  auto a = atlas("texts");
  auto first = text("one");
  auto second = text("two");
  const auto firstPixels = rendered("one"), secondPixels = rendered("two");
  EXPECT_TRUE(first->stampOnAtlas(Value(a)));
  EXPECT_TRUE(second->stampOnAtlas(Value(a)));
  ASSERT_TRUE(a->get_graphic());
  EXPECT_EQ(first->graphic, a->get_graphic());
  EXPECT_EQ(second->graphic, a->get_graphic());
  EXPECT_NE(first->frame->frame->x + 1000 * first->frame->frame->y,
            second->frame->frame->x + 1000 * second->frame->frame->y);
  EXPECT_EQ(shown(*a, *first), firstPixels);
  EXPECT_EQ(shown(*a, *second), secondPixels);

  first->draw();
  second->draw();
  gx::GxDrawBaseItem* item = CameraAccess::_headOfDrawStack(*GxG::camera);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->next, nullptr) << "one quads item";
  EXPECT_EQ(item->graphics, a->get_graphic());
  EXPECT_EQ(static_cast<gx::GxDrawQuadsItem*>(item)->quadCount(), 2);
  first->destroy();
  second->destroy();
}

TEST_F(TextStamp, AChangedTextOfTheSameSizeIsShownAnew) {
  auto a = atlas("texts");
  auto t = text("111");
  ASSERT_TRUE(t->stampOnAtlas(Value(a)));
  const auto before = shown(*a, *t);
  t->set_text("222");
  (void)t->get_width();  // regenerated into a graphic of its own again
  auto atlasGraphic = a->get_graphic();
  EXPECT_FALSE(atlasGraphic->destroyed());
  EXPECT_EQ(atlasGraphic->get_useCount(), 0);
  std::vector<int32_t> own;
  for (int32_t y = 0; y < t->graphic->height; ++y)
    for (int32_t x = 0; x < t->graphic->width; ++x) own.push_back(t->graphic->bitmap->getPixel32(x, y));
  ASSERT_TRUE(t->stampOnAtlas(Value(a)));
  EXPECT_EQ(keys(*a).size(), 1u) << "the text kept its key and size";
  EXPECT_NE(shown(*a, *t), before);
  EXPECT_EQ(shown(*a, *t), own);
  // Letting go of the atlas graphic to regenerate left the atlas whole.
  EXPECT_FALSE(a->get_graphic()->destroyed());
  EXPECT_EQ(t->graphic, a->get_graphic());
  t->destroy();
}

TEST_F(TextStamp, ALaterTextUnderAReusedKeyLeavesTheFirstOneAlone) {
  auto a = atlas("texts");
  auto first = text("111");
  const std::string key = *first->graphic->key;
  ASSERT_TRUE(first->stampOnAtlas(Value(a)));
  const auto firstShown = shown(*a, *first);
  // The first text's own graphic left the cache, so its key is free again.
  auto second = text("222");
  EXPECT_EQ(second->graphic->key, key);
  ASSERT_TRUE(second->stampOnAtlas(Value(a)));
  EXPECT_EQ(keys(*a).size(), 2u);
  EXPECT_EQ(shown(*a, *first), firstShown);
  EXPECT_EQ(shown(*a, *second), rendered("222"));

  // Stamping an unchanged text again renders it anew into its own node.
  ASSERT_TRUE(first->stampOnAtlas(Value(a)));
  EXPECT_EQ(keys(*a).size(), 2u);
  EXPECT_EQ(shown(*a, *first), firstShown);
  EXPECT_EQ(first->graphic, a->get_graphic());
  first->destroy();
  second->destroy();
}

TEST_F(TextStamp, ATextTooLargeForTheAtlasKeepsItsOwnFrames) {
  auto a = atlas("small", false, 1, false, gx::GxPoint::get(64, 64), gx::GxPoint::get(100, 100));
  auto t = rt::New<GxText>(0, 0, 300, std::string("far too wide for this atlas"));
  EXPECT_FALSE(t->stampOnAtlas(Value(a)));
  ASSERT_TRUE(t->frames);
  EXPECT_NE(t->graphic, a->get_graphic());
  EXPECT_EQ(t->graphic->width, 300);
  EXPECT_TRUE(keys(*a).empty());
  EXPECT_FALSE(t->stampOnAtlas(Value(5))) << "not an atlas";
  t->destroy();
}

}  // namespace
}  // namespace gxtest
