// The graphics cache: keys, the removal rules, reuse and release of graphics,
// reloading, destroyed graphics, the lock shared with a loader thread, and
// the images decoded ahead on the workers.
#include <algorithm>
#include <thread>

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/ImagesAhead.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxImageFrame.h"
#include "runtime/Reflect.h"
#include "tests/engine/graphics/GraphicsFixtures.h"
#include "tests/engine/graphics/access/GxGraphicAccess.h"

using gx::GxGraphic;
using gx::GxPoint;
using gx::GxRect;
using gxtest::GraphicsTest;
using GraphicAccess = gxtest::Access<GxGraphic>;

namespace {
rt::Ref<platform::BitmapData> bitmap(int32_t w = 4, int32_t h = 4) { return rt::New<platform::BitmapData>(w, h); }
}  // namespace

TEST_F(GraphicsTest, UniqueKeysShareOneCounterThatNeverGoesBack) {
  EXPECT_EQ(cache().getUniqueKey(), "pixels");
  cache().add(rt::Value(bitmap()));
  EXPECT_TRUE(cache().checkCache(std::string("pixels")));
  EXPECT_EQ(cache().getUniqueKey(), "pixels1");
  cache().add(rt::Value(bitmap()), false, std::string("pixels1"));
  EXPECT_EQ(cache().getUniqueKey(), "pixels2");
  cache().add(rt::Value(bitmap()), false, std::string("k"));
  EXPECT_EQ(cache().getUniqueKey(std::string("k")), "k3");
  // generateKey: a free system key is its own unique key.
  EXPECT_EQ(cache().generateKey(std::string("a.png"), std::nullopt, true), "a.png");
  EXPECT_EQ(cache().generateKey(std::nullopt, std::nullopt, false), "pixels4");  // the shared counter
}

TEST_F(GraphicsTest, DerivedKeysWriteNumbersAsShortestText) {
  EXPECT_EQ(cache().getKeyWithSpacesAndBorders("k", nullptr, nullptr, GxPoint::get(1, 1), GxRect::get(0, 0, 32.5, 16)),
            "k_Region:0_0_32.5_16_Border:1_1");
  EXPECT_EQ(cache().getKeyWithSpacesAndBorders("tiles.png", GxPoint::get(16, 16), GxPoint::get(2, 2),
                                               GxPoint::get(1, 1)),
            "tiles.png_FrameSize:16_16_Spaces:2_2_Border:1_1");
  EXPECT_EQ(cache().create(10, 10, int32_t(0xFF000000))->key, "10x10:-16777216");
}

TEST_F(GraphicsTest, RemovalRulesFollowUseCountPersistenceAndDestroyOnNoUse) {
  auto persistent0 = cache().create(1, 1, 1, false, std::string("p0"));
  persistent0->persist = true;
  auto persistent1 = cache().create(1, 1, 2, false, std::string("p1"));
  persistent1->persist = true;
  GraphicAccess::_useCount(*persistent1) = 1;
  auto used = cache().create(1, 1, 3, false, std::string("used"));
  GraphicAccess::_useCount(*used) = 1;
  auto unused = cache().create(1, 1, 4, false, std::string("unused"));
  auto negative = cache().create(1, 1, 5, false, std::string("negative"));
  GraphicAccess::_useCount(*negative) = -1;

  cache().removeIfNoUse(negative);  // needs exactly 0
  EXPECT_TRUE(cache().checkCache(std::string("negative")));
  cache().removeIfNoUse(persistent0);
  EXPECT_TRUE(cache().checkCache(std::string("p0")));

  cache().clearCache();
  for (const char* kept : {"p0", "p1", "used"}) EXPECT_TRUE(cache().checkCache(std::string(kept))) << kept;
  for (const char* gone : {"unused", "negative"}) EXPECT_FALSE(cache().checkCache(std::string(gone))) << gone;
  EXPECT_FALSE(unused->key.has_value());
  EXPECT_TRUE(unused->bitmap->disposed());
  EXPECT_FALSE(used->bitmap->disposed());
  EXPECT_EQ(cache().create(1, 1, 4, false, std::string("unused"))->bitmap->get_width(), 1);  // key free again

  // removeKey forgets without destroying; removeByKey of a missing key is quiet.
  cache().removeKey(std::string("used"));
  EXPECT_FALSE(cache().checkCache(std::string("used")));
  EXPECT_FALSE(used->bitmap->disposed());
  cache().removeByKey(std::string("nothing"));
  auto removed = assets->removed();
  EXPECT_NE(std::find(removed.begin(), removed.end(), "used"), removed.end());

  // reset takes persistent graphics too, and the white pixel is made again.
  auto white = cache().get_whitePixel();
  ASSERT_TRUE(white);
  EXPECT_EQ(white->parent->key, "whitePixels");
  EXPECT_TRUE(white->parent->persist);
  cache().reset();
  EXPECT_EQ(cache().size(), 0u);
  EXPECT_FALSE(persistent0->key.has_value());
  auto again = cache().get_whitePixel();
  EXPECT_NE(again, white);
  EXPECT_EQ(again->parent->width, 10);
}

TEST_F(GraphicsTest, GraphicsAreSharedAndReleasedByTheirUseCount) {
  auto white = cache().create(10, 10, int32_t(0xFFFFFFFF));
  EXPECT_EQ(white->key, "10x10:-1");
  EXPECT_EQ(cache().create(10, 10, int32_t(0xFFFFFFFF)), white);

  // A cached bitmap asked for again, unique: a clone under the next number,
  // keeping where the pixels came from.
  assets->addImage("a.png", 8, 8);
  auto a = cache().add(rt::Value("a.png"));
  ASSERT_TRUE(a);
  EXPECT_EQ(GraphicAccess::assetsKey(*a), "a.png");
  EXPECT_EQ(cache().add(rt::Value(a->bitmap)), a);
  auto clone = GxGraphic::fromBitmapData(a->bitmap, true);
  EXPECT_EQ(clone->key, "a.png1");
  EXPECT_EQ(GraphicAccess::assetsKey(*clone), "a.png");
  EXPECT_NE(clone->bitmap, a->bitmap);
  EXPECT_EQ(cache().add(rt::Value(a)), a);
  EXPECT_TRUE(GraphicAccess::unique(*cache().add(rt::Value(a), true)));
  EXPECT_FALSE(cache().add(rt::Value("missing.png")));

  // Use count 1 then 0 destroys, unless persistent.
  auto g = cache().create(2, 2, 7);
  g->set_useCount(1);
  g->set_useCount(0);
  EXPECT_FALSE(cache().checkCache(std::string("2x2:7")));
  EXPECT_TRUE(g->bitmap->disposed());
  auto kept = cache().create(2, 2, 8);
  kept->persist = true;
  kept->set_useCount(1);
  kept->set_useCount(0);
  EXPECT_TRUE(cache().checkCache(std::string("2x2:8")));

  // destroyOnNoUse on an unused keyed graphic removes it at once; a graphic
  // made outside the cache has no key and stays.
  auto idle = cache().create(2, 2, 9);
  GraphicAccess::_destroyOnNoUse(*idle) = false;
  idle->set_destroyOnNoUse(true);
  EXPECT_FALSE(cache().checkCache(std::string("2x2:9")));
  auto loose = GxGraphic::fromBitmapData(bitmap(), false, std::nullopt, false);
  loose->set_destroyOnNoUse(true);
  EXPECT_FALSE(loose->bitmap->disposed());
}

TEST_F(GraphicsTest, AssetReloadGivesAssetGraphicsNewBitmaps) {
  assets->addImage("hero.png", 4, 4);
  auto hero = cache().add(rt::Value("hero.png"));
  auto plain = cache().add(rt::Value(bitmap()));
  auto heroPixels = hero->bitmap, plainPixels = plain->bitmap;
  assets->addImage("hero.png", 6, 3);
  cache().onAssetsReload();
  EXPECT_NE(hero->bitmap, heroPixels);
  EXPECT_EQ(hero->width, 6);
  EXPECT_EQ(hero->height, 3);
  EXPECT_EQ(plain->bitmap, plainPixels);
  EXPECT_EQ(assets->loads("hero.png"), 2);
  // An embedded bitmap class reloads from its factory.
  auto logo = gx::GxBitmapClass::define("gx.assets.TestLogo", [](int32_t, int32_t) { return bitmap(3, 3); });
  auto fromClass = GxGraphic::fromClass(logo);
  EXPECT_EQ(fromClass->key, "gx.assets.TestLogo");
  EXPECT_EQ(GxGraphic::fromClass(logo), fromClass);
  auto before = fromClass->bitmap;
  cache().onAssetsReload();
  EXPECT_NE(fromClass->bitmap, before);
}

TEST_F(GraphicsTest, ADestroyedGraphicReadsSafely) {
  assets->addImage("a.png", 16, 16);
  auto g = cache().add(rt::Value("a.png"));
  auto image = g->get_imageFrame();
  ASSERT_TRUE(image);
  EXPECT_EQ(g->get_imageFrame(), image);
  cache().remove(g);
  EXPECT_FALSE(g->key.has_value());
  EXPECT_FALSE(g->shader);
  EXPECT_EQ(g->width, 16);
  EXPECT_TRUE(g->getFramesCollections(gx::GxFrameCollectionType::IMAGE()).empty());
  EXPECT_FALSE(g->get_imageFrame());
  EXPECT_FALSE(g->get_atlasFrames());
  g->addFrameCollection(image);
  EXPECT_TRUE(g->getFramesCollections(gx::GxFrameCollectionType::IMAGE()).empty());
  // A collection taken before still returns its frames.
  EXPECT_EQ(image->get_numFrames(), 1);
  EXPECT_EQ(image->get_frame()->frame->width, 16);
  // By name too.
  EXPECT_TRUE(rt::getProperty(rt::Value(g), "imageFrame").isNull());
  EXPECT_TRUE(rt::getProperty(rt::Value(g), "frameCollections").isNull());
  // A graphic whose only holder is the cache survives its own release call.
  auto lone = cache().create(3, 3, 3).get();
  lone->set_useCount(0);
  EXPECT_FALSE(cache().checkCache(std::string("3x3:3")));
}

TEST_F(GraphicsTest, ShaderComesFromTheFactoryHook) {
  EXPECT_FALSE(cache().create(1, 1, 0)->shader);
  auto previous = GxGraphic::shaderFactory;
  GxGraphic::shaderFactory = [] { return rt::Ref<rt::Object>(rt::New<gx::GxBitmapClass>()); };
  EXPECT_TRUE(cache().create(1, 1, 1)->shader);
  GxGraphic::shaderFactory = previous;
}

TEST_F(GraphicsTest, TwoThreadsAskingForOneIdDecodeItOnce) {
  assets->addImage("slow.png", 32, 32);
  assets->setLoadDelay(std::chrono::milliseconds(50));
  rt::Ref<GxGraphic> fromWorker, fromMain;
  std::thread worker([&] { fromWorker = cache().add(rt::Value("slow.png")); });
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  fromMain = cache().add(rt::Value("slow.png"));
  worker.join();
  EXPECT_EQ(assets->loads("slow.png"), 1);
  ASSERT_TRUE(fromMain);
  EXPECT_EQ(fromMain, fromWorker);
}

TEST_F(GraphicsTest, AGraphicBuiltOnAWorkerNeedsNoRenderContext) {
  assets->addImage("w.png", 5, 7);
  rt::Ref<GxGraphic> made;
  std::thread worker([&] {
    made = cache().add(rt::Value("w.png"));
    cache().create(3, 3, 0);
  });
  worker.join();
  ASSERT_TRUE(made);
  EXPECT_EQ(made->width, 5);
  EXPECT_EQ(cache().get_maxTextureSize(), 0);
  EXPECT_TRUE(cache().checkCache(std::string("3x3:0")));
}

TEST_F(GraphicsTest, CacheAndGraphicAnswerByName) {
  rt::Value c(gx::BitmapFrontEnd::instance());
  rt::Value white(int32_t(-1));
  rt::Value args[] = {rt::Value(4), rt::Value(4), white};
  rt::Value g = rt::callMethod(c, "create", args);
  EXPECT_EQ(rt::field(g, "key").asString(), "4x4:-1");
  EXPECT_EQ(rt::getProperty(g, "useCount").asInt(), 0);
  EXPECT_TRUE(rt::getProperty(c, "whitePixel").as<gx::GxFrame>());
  EXPECT_EQ(rt::getClassName(rt::getClass(c)), "gx.system.frontEnds.BitmapFrontEnd");
  EXPECT_TRUE(rt::resolveClass("gx.graphics.GxGraphic").isObject());
}

// Images started ahead are each read once, on the workers; the cache's own
// load then takes the bitmap instead of reading the asset again.
TEST_F(GraphicsTest, ImagesStartedAheadAreReadOnceAndTakenByTheLoad) {
  assets->addImage("a.png", 3, 2);
  assets->addImage("b.png", 5, 4);
  assets->setLoadDelay(std::chrono::milliseconds(20));
  gx::ImagesAhead::start({"a.png", "b.png", "a.png"});  // a repeat is one read
  EXPECT_EQ(gx::ImagesAhead::pending(), 2u);
  while (!gx::ImagesAhead::ready()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(assets->loads("a.png"), 1);
  EXPECT_EQ(assets->loads("b.png"), 1);
  rt::Ref<GxGraphic> a = cache().add(rt::Value("a.png"));
  rt::Ref<GxGraphic> b = cache().add(rt::Value("b.png"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->width, 3);
  EXPECT_EQ(b->height, 4);
  EXPECT_EQ(assets->loads("a.png"), 1);
  EXPECT_EQ(assets->loads("b.png"), 1);
  EXPECT_EQ(gx::ImagesAhead::pending(), 0u);
}

// The load of an image still being read waits for that read, not a second.
TEST_F(GraphicsTest, ALoadWaitsForTheReadAheadOfItsImage) {
  assets->addImage("slow.png", 4, 4);
  assets->setLoadDelay(std::chrono::milliseconds(60));
  gx::ImagesAhead::start({"slow.png"});
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  rt::Ref<GxGraphic> slow = cache().add(rt::Value("slow.png"));
  ASSERT_TRUE(slow);
  EXPECT_EQ(slow->width, 4);
  EXPECT_EQ(assets->loads("slow.png"), 1);
}

// What is cached already is not read ahead; what a new start or a clear no
// longer lists is dropped, and a later load reads the asset itself.
TEST_F(GraphicsTest, ReadsAheadSkipTheCachedAndGoWhenNoLongerListed) {
  assets->addImage("kept.png", 2, 2);
  assets->addImage("first.png", 2, 2);
  assets->addImage("second.png", 2, 2);
  rt::Ref<GxGraphic> kept = cache().add(rt::Value("kept.png"));
  kept->set_useCount(1);
  gx::ImagesAhead::start({"kept.png", "first.png"});
  EXPECT_EQ(gx::ImagesAhead::pending(), 1u);
  gx::ImagesAhead::start({"second.png"});
  EXPECT_EQ(gx::ImagesAhead::pending(), 1u);
  while (!gx::ImagesAhead::ready()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  gx::ImagesAhead::clear();
  EXPECT_EQ(gx::ImagesAhead::pending(), 0u);
  EXPECT_EQ(assets->loads("kept.png"), 1);
  EXPECT_LE(assets->loads("first.png"), 1);  // dropped, perhaps once started
  ASSERT_TRUE(cache().add(rt::Value("second.png")));
  EXPECT_EQ(assets->loads("second.png"), 2);  // the ahead read was cleared
  kept->set_useCount(0);
}
