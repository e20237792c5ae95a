// The graphics cache inside the real game loop: a Sparrow atlas loaded from
// the kit's asset registry, and what a state switch keeps.
#include <filesystem>
#include <fstream>

#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "platform/assets/Assets.h"
#include "tests/engine/core/GameFixture.h"

using gx::GxG;

namespace {

class CacheInTheLoop : public gxtest::GameTest {
 protected:
  void SetUp() override {
    gxtest::GameTest::SetUp();
    xmlPath = storage / "atlas.xml";
    std::ofstream(xmlPath) << R"(<TextureAtlas imagePath="rgba4x4.png">
  <SubTexture name="idle0000" x="0" y="0" width="2" height="2"/>
  <SubTexture name="idle0001" x="2" y="0" width="2" height="2" frameX="-1" frameY="0" frameWidth="3" frameHeight="2"/>
</TextureAtlas>)";
    platform::Assets::registerFile("images/hero.png", platform::AssetType::IMAGE,
                                   "tests/platform/bitmap/data/rgba4x4.png");
    platform::Assets::registerFile("images/hero.xml", platform::AssetType::TEXT, xmlPath.string());
  }
  std::filesystem::path xmlPath;
};

}  // namespace

TEST_F(CacheInTheLoop, ASwitchKeepsPersistentAndUsedGraphicsAndDropsTheRest) {
  gxtest::GameOptions options;
  options.record = false;  // the real front ends, the real cache
  makeGame(options);
  frame(20);
  gx::BitmapFrontEnd& cache = *GxG::bitmap;
  ASSERT_EQ(&cache, gx::BitmapFrontEnd::instance().get());

  auto atlas = gx::GxAtlasFrames::fromSparrow(rt::Value("images/hero.png"), rt::Value("images/hero.xml"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->get_numFrames(), 2);
  EXPECT_EQ(atlas->getByName("idle0001")->offset->x, 1);
  auto hero = cache.get(std::string("images/hero.png"));
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->width, 4);
  EXPECT_EQ(gx::GxAtlasFrames::fromSparrow(rt::Value("images/hero.png"), rt::Value("images/hero.xml")), atlas);

  auto persistent = cache.create(2, 2, 1, false, std::string("persistent"));
  persistent->persist = true;
  auto used = cache.create(2, 2, 2, false, std::string("used"));
  used->set_useCount(1);  // held by an object that outlives the state

  GxG::switchState(rt::New<gxtest::RecState>());
  frame(17);
  EXPECT_FALSE(cache.checkCache(std::string("images/hero.png")));  // loaded ahead, never used
  EXPECT_FALSE(hero->key.has_value());
  EXPECT_TRUE(cache.checkCache(std::string("persistent")));
  EXPECT_TRUE(cache.checkCache(std::string("used")));
  // The atlas that a sprite would still hold keeps its frames; a new request
  // loads the image again and reads the description again.
  EXPECT_EQ(atlas->get_numFrames(), 2);
  auto again = gx::GxAtlasFrames::fromSparrow(rt::Value("images/hero.png"), rt::Value("images/hero.xml"));
  ASSERT_TRUE(again);
  EXPECT_NE(again, atlas);

  // The registry's "change" reaches the cache through the game object.
  auto reloaded = cache.get(std::string("images/hero.png"));
  auto pixels = reloaded->bitmap;
  platform::Assets::dispatchChange();
  EXPECT_NE(reloaded->bitmap, pixels);

  // A game reset empties the cache, persistent graphics too.
  GxG::resetGame();
  frame(17);
  EXPECT_FALSE(cache.checkCache(std::string("persistent")));
  used->set_useCount(0);
}
