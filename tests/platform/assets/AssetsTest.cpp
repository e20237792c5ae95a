/*
 * Exercises the asset registry from the embedded resource table up to decoded, cached objects. Ids
 * lead to embedded data or to files registered by path, and a loader per type turns the bytes into
 * an object that later calls share. The tests also fix what a miss does: the getters return null,
 * and a trace line appears only where a registered file cannot be delivered. The registry is
 * static state shared by the tests, so it has to be reset around each one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/Event.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

using platform::Assets;
using platform::AssetType;

namespace {

// Boots the bitmap and display parts before clearing the registry. The reset is repeated on the
// way out, so entries a test registered do not reach the next one.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bootBitmap();
    platform::bootDisplay();
    platform::resetAssets();
  }
  void TearDown() override { platform::resetAssets(); }
};

// Reads four bytes, highest first, as PNG and TrueType store their numbers: 00 00 00 18 gives 24.
// The casts come before the shifts, because a byte of 0x80 or more shifted by 24 does not fit a
// signed int.
uint32_t be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

TEST_F(AssetsTest, EveryEmbeddedResourceIsFoundByName) {
  const char* expected[] = {"Nokia Cellphone FC Small", "Monsterrat", "gx/images/logo/default.png",
                            "gx/images/ui/button.png", "__ASSET__:bitmap_gx_input_mouse__GxMouse_GraphicCursor"};
  for (const char* name : expected) {
    const platform::EmbeddedResource* r = platform::findEmbeddedResource(name);
    ASSERT_NE(r, nullptr) << name;
    EXPECT_GT(r->size, 0u) << name;
  }
  for (const platform::EmbeddedResource& r : platform::embeddedResources()) {
    // Comparing addresses shows that the lookup returns the table's own entry. It also requires
    // unique names, since with a duplicate one of the two entries would find the other.
    EXPECT_EQ(platform::findEmbeddedResource(r.name), &r);
    // Resources with a type are also assets of that type.
    if (std::string_view(r.type) != "-") {
      EXPECT_TRUE(Assets::exists(r.name, r.type)) << r.name;
    }
  }
  EXPECT_EQ(platform::findEmbeddedResource("gx/images/none.png"), nullptr);
  // Fonts are TrueType files.
  const platform::EmbeddedResource* font = platform::findEmbeddedResource("Nokia Cellphone FC Small");
  EXPECT_EQ(be32(font->data), 0x00010000u);
}

TEST_F(AssetsTest, CursorImageIs24By32Rgba) {
  const platform::EmbeddedResource* r =
      platform::findEmbeddedResource("__ASSET__:bitmap_gx_input_mouse__GxMouse_GraphicCursor");
  ASSERT_NE(r, nullptr);
  // The fixed offsets below lie in the PNG signature (8 bytes) and the IHDR chunk (4 length, 4
  // type, 13 data, 4 checksum), which together take 33 bytes. The size check keeps those reads
  // inside the data.
  ASSERT_GT(r->size, 33u);
  // Byte 0 of the signature is 0x89, so the letters start at byte 1.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data) + 1, 3), "PNG");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r->data) + 12, 4), "IHDR");
  EXPECT_EQ(be32(r->data + 16), 24u);  // width
  EXPECT_EQ(be32(r->data + 20), 32u);  // height
  EXPECT_EQ(r->data[24], 8);           // bits per sample
  EXPECT_EQ(r->data[25], 6);           // RGBA
  EXPECT_EQ(r->data[28], 0);           // not interlaced
  // The cursor is not an asset id: only its class loads it by name.
  EXPECT_FALSE(Assets::exists(r->name));
}

TEST_F(AssetsTest, ImagesDecodeThroughThePngReader) {
  rt::Ref<platform::BitmapData> logo = Assets::getBitmapData("gx/images/logo/default.png");
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->get_width(), 100);
  EXPECT_EQ(logo->get_height(), 100);
  // Centre of the diamond is green and opaque; the middle of the top edge is uncovered.
  EXPECT_EQ(uint32_t(logo->getPixel32(50, 50)), 0xFF00B922u);
  // Pixels are ARGB, so shifting right by 24 leaves the alpha. The cast to unsigned keeps a sign
  // bit from being dragged along by the shift.
  EXPECT_EQ(uint32_t(logo->getPixel32(50, 1)) >> 24, 0u);
  // Cached unless asked otherwise.
  EXPECT_EQ(Assets::getBitmapData("gx/images/logo/default.png"), logo);
  EXPECT_NE(Assets::getBitmapData("gx/images/logo/default.png", false), logo);
  // The test still holds the old image, so a newly decoded one cannot land at the same address,
  // and the inequality below really means a second decode.
  Assets::removeBitmapData("gx/images/logo/default.png");
  EXPECT_NE(Assets::getBitmapData("gx/images/logo/default.png"), logo);

  rt::Ref<platform::BitmapData> button = Assets::getBitmapData("gx/images/ui/button.png");
  ASSERT_TRUE(button);
  EXPECT_EQ(button->get_width(), 80);
  EXPECT_EQ(button->get_height(), 60);
  EXPECT_EQ(uint32_t(button->getPixel32(0, 0)), 0xFF000000u);  // black outline, opaque
}

TEST_F(AssetsTest, UnknownOrMismatchedGivesFalseOrNull) {
  std::vector<std::string> trace;
  // The sink refers to the local vector, so it has to be removed before this test returns.
  rt::setTraceSink([&](std::string_view line) { trace.emplace_back(line); });
  EXPECT_FALSE(Assets::exists("no/such.png"));
  EXPECT_FALSE(Assets::getBitmapData("no/such.png"));
  EXPECT_FALSE(Assets::getBytes("no/such.png"));
  EXPECT_FALSE(Assets::getText("no/such.png"));
  EXPECT_FALSE(Assets::getSound("no/such"));
  // Types: IMAGE is not FONT; BINARY and no type match any asset.
  EXPECT_TRUE(Assets::exists("gx/images/ui/button.png", AssetType::IMAGE));
  EXPECT_FALSE(Assets::exists("gx/images/ui/button.png", AssetType::FONT));
  EXPECT_TRUE(Assets::exists("gx/images/ui/button.png", AssetType::BINARY));
  EXPECT_TRUE(Assets::exists("gx/images/ui/button.png"));
  EXPECT_FALSE(Assets::getBitmapData("Monsterrat"));  // a font is not an image
  // No sound loader yet: a registered sound gives null.
  Assets::registerEmbedded("beep.ogg", AssetType::SOUND, platform::findEmbeddedResource("gx/images/ui/button.png"));
  EXPECT_FALSE(Assets::getSound("beep.ogg"));
  // Unknown ids, mismatched types and a sound without a loader all return null without a trace
  // line, unlike the undecodable files in the next test.
  EXPECT_TRUE(trace.empty());
  rt::setTraceSink(nullptr);
  // By name the same rules hold.
  rt::Value cls = rt::resolveClass("stagekit.utils.Assets");
  EXPECT_EQ(rt::call(rt::getStatic(cls, "exists"), {rt::Value("no/such.png")}), rt::Value(false));
  EXPECT_TRUE(rt::call(rt::getStatic(cls, "getBitmapData"), {rt::Value("no/such.png")}).isNull());
}

TEST_F(AssetsTest, FilesLoadersAndBrokenData) {
  auto dir = std::filesystem::temp_directory_path() / "gx_assets_test";
  std::filesystem::create_directories(dir);
  {
    // Each stream is a temporary that is flushed and closed at the end of its statement, so the
    // contents are on disk before the first read.
    std::ofstream(dir / "a.txt") << "hello";
    std::ofstream(dir / "broken.png") << "not a png";
  }
  Assets::registerFile("data/a.txt", AssetType::TEXT, (dir / "a.txt").string());
  Assets::registerFile("images/broken.png", AssetType::IMAGE, (dir / "broken.png").string());
  // This file is never written. Registering it is accepted, and the failure shows only when the
  // asset is read.
  Assets::registerFile("images/gone.png", AssetType::IMAGE, (dir / "gone.png").string());
  EXPECT_EQ(Assets::getText("data/a.txt"), "hello");
  EXPECT_EQ(Assets::getBytes("data/a.txt")->get_length(), 5);
  std::vector<std::string> trace;
  rt::setTraceSink([&](std::string_view line) { trace.emplace_back(line); });
  EXPECT_FALSE(Assets::getBitmapData("images/broken.png"));
  EXPECT_FALSE(Assets::getBitmapData("images/gone.png"));
  // Removed before the ASSERT below, which can leave the test early while the sink would still
  // refer to the local vector.
  rt::setTraceSink(nullptr);
  ASSERT_EQ(trace.size(), 2u);  // one clear line each, no error raised
  // A refusal says why, in the decoder's words.
  EXPECT_NE(trace[0].find("does not decode as IMAGE: "), std::string::npos) << trace[0];

  // A plugged loader receives the id and the bytes; its objects are cached.
  std::vector<std::string> asked;
  // Replaces the decoder for one type. A plain byte array serves as the sound, which shows that
  // the registry passes on whatever object the loader returns.
  Assets::setLoader(AssetType::SOUND, [&](const std::string& id, const std::vector<uint8_t>& bytes, std::string&) {
    asked.push_back(id + ":" + std::to_string(bytes.size()));
    return rt::Ref<rt::Object>(rt::New<platform::ByteArray>(bytes));
  });
  // The sound entry points at the text file, so the loader is given the five bytes of "hello".
  Assets::registerFile("sounds/a.ogg", AssetType::SOUND, (dir / "a.txt").string());
  rt::Ref<rt::Object> s = Assets::getSound("sounds/a.ogg");
  EXPECT_TRUE(s);
  EXPECT_EQ(Assets::getSound("sounds/a.ogg"), s);
  // Exactly one request although the sound was fetched twice: the second call was answered from
  // the cache.
  EXPECT_EQ(asked, std::vector<std::string>{"sounds/a.ogg:5"});
  // The loader refers to the local list, so it is taken out before that list is destroyed.
  Assets::setLoader(AssetType::SOUND, nullptr);
  std::filesystem::remove_all(dir);
}

TEST_F(AssetsTest, ChangeEventReachesListeners) {
  int calls = 0;
  auto listener = rt::fn([&](rt::Args args) {
    auto* e = rt::arg(args, 0).as<platform::Event>();
    if (e && e->type == platform::Event::CHANGE) ++calls;
    return rt::Value();
  });
  Assets::addEventListener(platform::Event::CHANGE, listener);
  EXPECT_TRUE(Assets::hasEventListener(platform::Event::CHANGE));
  Assets::dispatchChange();
  // Removal is given the same function object that was added. The second dispatch then reaches
  // nobody, and the count stays at 1.
  Assets::removeEventListener(platform::Event::CHANGE, listener);
  Assets::dispatchChange();
  EXPECT_EQ(calls, 1);
}
