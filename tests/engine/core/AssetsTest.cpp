/*
 * Checks how asset sources become keys, bitmaps, sounds and frames, what the logo draws, and how
 * version text, render methods and font names look through reflection. Sources travel as dynamic
 * values holding a bitmap, a class, an id string or something else, and the tests fix the result
 * for each kind. The fixture boots the modules and resets the asset registry around each test, so
 * sounds registered by one test do not reach the next. The logo is tested twice, first as a list
 * of calls and then as pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GraphicVirtualInput.h"
#include "engine/core/GxAssets.h"
#include "engine/core/VirtualInputData.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/core/GxRenderMethod.h"
#include "engine/core/GxVersion.h"
#include "engine/util/Boot.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "runtime/Reflect.h"

using gx::GxAssets;
using gx::GxVersion;
using rt::Value;

namespace {

class EngineAssets : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::bootBitmap();
    platform::bootDisplay();
    platform::resetAssets();
    gx::bootBase();
    gx::bootCore();
    gx::bootFacade();
    // The hash is a static that toString appends to the version, so a value left by another test
    // would change the expected text.
    GxVersion::sha.clear();
  }
  void TearDown() override {
    GxVersion::sha.clear();
    platform::resetAssets();
  }
};

// Records the drawing calls of the logo.
struct Recorder {
  // Calls in the order they were made. drawLogoOn accepts this plain struct, which has no base
  // class, because it only needs drawing methods with these names.
  std::vector<std::string> calls;
  void beginFill(int32_t color) {
    char buf[24];
    // Padding to six digits keeps leading zeros, so 0x00B922 is logged as 00B922.
    std::snprintf(buf, sizeof buf, "fill %06X", unsigned(color));
    calls.push_back(buf);
  }
  void moveTo(double x, double y) { calls.push_back("M" + point(x, y)); }
  void lineTo(double x, double y) { calls.push_back("L" + point(x, y)); }
  void endFill() { calls.push_back("end"); }
  // Coordinates are cut to whole numbers, so 12.9 would be logged as 12 and fractions cannot make
  // the expected text fail.
  static std::string point(double x, double y) { return std::to_string(int(x)) + "," + std::to_string(int(y)); }
};

// A bitmap class made from width and height.
class TinyBitmap : public platform::BitmapData {
  GX_CLASS(TinyBitmap, platform::BitmapData)
 public:
  // The added 2 and 3 show that this method ran and with which arguments: 0 by 0 gives a 2 by 3
  // bitmap.
  void construct(int32_t w = 0, int32_t h = 0) { platform::BitmapData::construct(w + 2, h + 3, true, 0); }
};
// The registered name is the key ResolveKey expects for this class, and the constructor entry lets
// the class be instantiated through its class value.
GX_DEFINE_CLASS(TinyBitmap, "test.TinyBitmap") { c.constructor<int32_t, int32_t>(); }

}  // namespace

// The hash is cut to its first seven characters, so 0123456789ab shows as 0123456, while the
// shorter abc is shown whole.
TEST_F(EngineAssets, VersionText) {
  EXPECT_EQ(rt::New<GxVersion>(4, 9, 0)->toString(), "Gx 4.9.0");
  GxVersion::sha = "0123456789ab";
  EXPECT_EQ(rt::New<GxVersion>(4, 9, 0)->toString(), "Gx 4.9.0@0123456");
  GxVersion::sha = "abc";
  EXPECT_EQ(rt::New<GxVersion>(1, 2, 3)->toString(), "Gx 1.2.3@abc");
  // By name: fields, the static, construction with arguments.
  const Value args[] = {Value(4), Value(9), Value(1)};
  Value v = rt::createInstance(rt::resolveClass("gx.system.GxVersion"), args);
  // Only instance fields are listed, in this order; the static sha is not among them.
  EXPECT_EQ(rt::fields(v), (std::vector<std::string>{"major", "minor", "patch"}));
  EXPECT_EQ(rt::field(v, "patch"), Value(1));
  rt::setStatic(rt::resolveClass("gx.system.GxVersion"), "sha", Value(""));
  EXPECT_EQ(v.toString(), "Gx 4.9.1");
}

// The order of the names fixes the indexes, so DRAW_TILES is at 0 and BLITTING at 1. An unknown
// name and a surplus argument both throw instead of giving null.
TEST_F(EngineAssets, RenderMethodByName) {
  const rt::EnumInfo* e = rt::resolveEnum("gx.GxRenderMethod");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->names(), (std::vector<std::string>{"DRAW_TILES", "BLITTING"}));
  Value tiles = e->create("DRAW_TILES");
  EXPECT_EQ(tiles, e->at(0));
  EXPECT_EQ(e->create("BLITTING"), e->at(1));
  EXPECT_THROW(e->create("SOFTWARE"), rt::Error);
  EXPECT_THROW(e->create("DRAW_TILES", {Value(1)}), rt::Error);
  EXPECT_EQ(tiles.toString(), "DRAW_TILES");
}

// A given key wins whatever the source is, even null. Without one, a class gives its registered
// name and a string gives itself, while a bitmap or a number gives no key.
TEST_F(EngineAssets, ResolveKey) {
  Value bitmapClass = rt::classValueOf<TinyBitmap>();
  auto bitmap = rt::New<platform::BitmapData>(2, 2, true, 0);
  struct Row {
    Value source;
    std::optional<std::string> key;
    std::optional<std::string> expected;
  };
  const Row rows[] = {
      {Value(bitmap), std::string("k"), std::string("k")},
      {bitmapClass, std::string("k"), std::string("k")},
      {Value("assets/a.png"), std::string("k"), std::string("k")},
      {Value(), std::string("k"), std::string("k")},
      {Value(bitmap), std::nullopt, std::nullopt},
      {bitmapClass, std::nullopt, std::string("test.TinyBitmap")},
      {Value("assets/a.png"), std::nullopt, std::string("assets/a.png")},
      {Value(5), std::nullopt, std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(GxAssets::resolveKey(r.source, r.key), r.expected) << r.source.toString();
}

TEST_F(EngineAssets, ResolveBitmapData) {
  auto bitmap = rt::New<platform::BitmapData>(2, 2, true, 0);
  // A source that is already a bitmap comes back as the same object, not as a copy.
  EXPECT_EQ(GxAssets::resolveBitmapData(Value(bitmap)), bitmap);
  rt::Ref<platform::BitmapData> made = GxAssets::resolveBitmapData(rt::classValueOf<TinyBitmap>());
  ASSERT_TRUE(made);
  EXPECT_EQ(made->get_width(), 2);  // made with width and height 0
  EXPECT_EQ(made->get_height(), 3);
  EXPECT_FALSE(GxAssets::resolveBitmapData(Value(5)));
  EXPECT_FALSE(GxAssets::resolveBitmapData(Value()));
  EXPECT_FALSE(GxAssets::resolveBitmapData(Value("no/such.png")));  // unknown id: null, no error
  EXPECT_FALSE(GxAssets::getBitmapData("no/such.png"));
  EXPECT_FALSE(GxAssets::getBitmapFromClass(rt::classValueOf<GxVersion>()));  // not a bitmap
  rt::Ref<platform::BitmapData> logo = GxAssets::resolveBitmapData(Value("gx/images/logo/default.png"));
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->get_width(), 100);
  // Not cached by the kit: every call gives a new bitmap.
  EXPECT_NE(GxAssets::getBitmapData("gx/images/logo/default.png"), logo);
}

TEST_F(EngineAssets, GetSoundAddsTheExtension) {
  std::vector<std::string> asked;
  // This loader replaces real decoding. It notes the id and returns an arbitrary object, which is
  // enough because the test only checks whether the result is null.
  platform::Assets::setLoader(platform::AssetType::SOUND,
                              [&](const std::string& id, const std::vector<uint8_t>&, std::string&) {
    asked.push_back(id);
    return rt::Ref<rt::Object>(rt::New<GxVersion>());
  });
  // The button image merely supplies an existing resource to register; the loader above ignores
  // its bytes.
  const platform::EmbeddedResource* any = platform::findEmbeddedResource("gx/images/ui/button.png");
  platform::Assets::registerEmbedded("a.ogg.ogg", platform::AssetType::SOUND, any);
  platform::Assets::registerEmbedded("beep.ogg", platform::AssetType::SOUND, any);
  EXPECT_TRUE(GxAssets::getSound("a.ogg"));
  EXPECT_TRUE(GxAssets::getSound("beep"));
  EXPECT_FALSE(GxAssets::getSound("beep.ogg"));  // asks for beep.ogg.ogg, which is not there
  // Two entries for three requests: the id that was not registered never reached the loader.
  EXPECT_EQ(asked, (std::vector<std::string>{"a.ogg.ogg", "beep.ogg"}));
  // The loader holds a reference to the local list, so it has to be removed before that list goes
  // out of scope.
  platform::Assets::setLoader(platform::AssetType::SOUND, nullptr);
}

// Each polygon ends on the point it started from, and the order of the fills is part of the
// expected text, so reordering them in the drawing code fails here.
TEST_F(EngineAssets, DrawLogoFillsFivePolygonsInOrder) {
  Recorder r;
  GxAssets::drawLogoOn(r);
  std::string all;
  for (const auto& c : r.calls) all += c + " ";
  EXPECT_EQ(all,
            "fill 00B922 M50,13 L51,13 L87,50 L87,51 L51,87 L50,87 L13,51 L13,50 L50,13 end "
            "fill FFC132 M0,0 L25,0 L50,13 L13,50 L0,25 L0,0 end "
            "fill F5274E M100,0 L75,0 L51,13 L87,50 L100,25 L100,0 end "
            "fill 3641FF M0,100 L25,100 L50,87 L13,51 L0,75 L0,100 end "
            "fill 04CDFB M100,100 L75,100 L51,87 L87,51 L100,75 L100,100 end ");
  // Through the kit's Graphics: the logo covers the corners and the diamond,
  // and leaves the middle of each side uncovered.
  auto g = rt::New<platform::Graphics>();
  GxAssets::drawLogo(g);
  // The target starts fully transparent, so an alpha of 0 after drawing means that no polygon
  // touched the pixel.
  auto target = rt::New<platform::BitmapData>(100, 100, true, 0);
  g->drawInto(*target, platform::Affine(), nullptr, platform::BlendMode::NORMAL, platform::PixelRect{0, 0, 100, 100});
  // Pixels are read as alpha, red, green, blue, so the opaque fill 00B922 reads back as FF00B922.
  // The cast to unsigned is needed to compare with such values.
  EXPECT_EQ(uint32_t(target->getPixel32(50, 50)), 0xFF00B922u);
  EXPECT_EQ(uint32_t(target->getPixel32(3, 3)), 0xFFFFC132u);
  EXPECT_EQ(uint32_t(target->getPixel32(96, 96)), 0xFF04CDFBu);
  // At the top, the corner shapes slope from 25,0 to 50,13 and from 75,0 to 51,13, so 50,1 lies in
  // the gap between them.
  EXPECT_EQ(uint32_t(target->getPixel32(50, 1)) >> 24, 0u);
  EXPECT_EQ(uint32_t(target->getPixel32(1, 50)) >> 24, 0u);
}

TEST_F(EngineAssets, FontNamesByName) {
  Value cls = rt::resolveClass("gx.system.GxAssets");
  EXPECT_EQ(rt::getStatic(cls, "FONT_DEFAULT"), Value("Nokia Cellphone FC Small"));
  EXPECT_EQ(rt::getStatic(cls, "FONT_DEBUGGER"), Value("Monsterrat"));
  // The engine's fonts are registered under these family names.
  EXPECT_TRUE(platform::Assets::exists(GxAssets::FONT_DEFAULT, platform::AssetType::FONT));
  EXPECT_TRUE(platform::Assets::exists(GxAssets::FONT_DEBUGGER, platform::AssetType::FONT));
}

namespace {

// The virtual pad's embedded artwork and frame table, joined.
TEST_F(EngineAssets, VirtualInputFrames) {
  // The requested 10 by 10 has no effect: the embedded artwork decides the size.
  auto bitmap = rt::New<gx::GraphicVirtualInput>(10, 10);
  EXPECT_EQ(bitmap->get_width(), 399);
  EXPECT_EQ(bitmap->get_height(), 183);
  EXPECT_EQ(rt::New<gx::VirtualInputData>()->bytes.size(), 206u);

  rt::Ref<gx::GxAtlasFrames> frames = GxAssets::getVirtualInputFrames();
  // Stops the test here when the frames could not be built, since the following lines dereference
  // them.
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->get_numFrames(), 11);
  rt::Ref<gx::GxFrame> thumb = frames->getByName("thumb");
  ASSERT_TRUE(thumb);
  EXPECT_EQ(thumb->frame->x, 266);
  // With a height of 52 the frame ends at 131 + 52 = 183, exactly the bottom edge of the artwork.
  EXPECT_EQ(thumb->frame->y, 131);
  EXPECT_EQ(thumb->frame->width, 52);
  EXPECT_EQ(thumb->frame->height, 52);
  // The button faces are opaque, the space between the frames transparent.
  EXPECT_EQ(uint32_t(bitmap->getPixel32(20, 20)) >> 24, 0xFFu);
  EXPECT_EQ(uint32_t(bitmap->getPixel32(132, 20)) >> 24, 0u);
}

}  // namespace
