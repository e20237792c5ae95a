// The atlas readers, from small descriptions written here, and what they do
// with broken ones.
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/graphics/frames/GxFrameCollectionType.h"
#include "runtime/Record.h"
#include "tests/engine/graphics/GraphicsFixtures.h"

using gx::GxAtlasFrames;
using gx::GxPoint;
using gxtest::GraphicsTest;
using gxtest::TraceCapture;

namespace {

// Each test starts with an uncached 128 x 128 image. The first good read keeps its collection on
// the image's graphic and later reads return it, so a test that needs a fresh read uses another
// image or clears the cache.
class AtlasTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    assets->addImage("sheet.png", 128, 128);
  }
  // Gives 0 both when the image is not cached and when its graphic has no atlas, so it serves as
  // the check that a failed read left nothing behind.
  size_t atlasCount() {
    auto g = cache().get(std::string("sheet.png"));
    return g ? g->getFramesCollections(gx::GxFrameCollectionType::ATLAS()).size() : 0;
  }
};

// One entry for each rule: a plain turn, a turn with trim, the case of flag values, a repeated
// name, a foreign element and a region that leaves the image.
const char* kSparrow = R"(<?xml version="1.0" encoding="utf-8"?>
<TextureAtlas imagePath="sheet.png">
  <SubTexture name="turned" x="0" y="0" width="30" height="50" rotated="true"/>
  <SubTexture name="trimmed" x="40" y="0" width="20" height="30" rotated="true" frameX="-3" frameY="-4" frameWidth="60" frameHeight="40"/>
  <SubTexture name="upper" x="0" y="60" width="10" height="10" rotated="TRUE" flipX="true" flipY="1"/>
  <SubTexture name="turned" x="100" y="100" width="5" height="5"/>
  <Other name="ignored" x="0" y="0" width="1" height="1"/>
  <SubTexture name="wide" x="120" y="0" width="30" height="10"/>
</TextureAtlas>)";

}  // namespace

TEST_F(AtlasTest, SparrowReadsTurnsTrimsAndFlips) {
  auto atlas = GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value(kSparrow));
  ASSERT_TRUE(atlas);
  // Of the five SubTexture elements the second "turned" is dropped, and the Other element is not
  // read at all.
  ASSERT_EQ(atlas->get_numFrames(), 4);
  auto turned = atlas->getByName("turned");
  EXPECT_EQ(turned->angle, -90);
  // A turned region is stored on its side, so its 30 x 50 in the sheet gives a source size of 50 x
  // 30.
  EXPECT_EQ(turned->sourceSize->x, 50);
  EXPECT_EQ(turned->sourceSize->y, 30);
  EXPECT_EQ(turned->offset->x, 0);
  EXPECT_EQ(turned->frame->x, 0);  // the first of the duplicates

  auto trimmed = atlas->getByName("trimmed");
  // An explicit frame size is taken as written, without the swap that a turned region gets
  // otherwise.
  EXPECT_EQ(trimmed->sourceSize->x, 60);
  EXPECT_EQ(trimmed->sourceSize->y, 40);
  // Sparrow's frame position is the negative of the offset, so -3 and -4 become 3 and 4.
  EXPECT_EQ(trimmed->offset->x, 3);
  EXPECT_EQ(trimmed->offset->y, 4);

  auto upper = atlas->getByName("upper");
  // Flags count only when they read exactly "true": "TRUE" does not turn the region, and "1" does
  // not flip it.
  EXPECT_EQ(upper->angle, 0);
  EXPECT_TRUE(upper->flipX);
  EXPECT_FALSE(upper->flipY);
  // The region runs from 120 to 150 on an image 128 wide, so 8 pixels are left.
  EXPECT_EQ(atlas->getByName("wide")->frame->width, 8);  // clamped to the image
  EXPECT_EQ(*atlas->frames[3]->name, "wide");
  EXPECT_EQ(cache().get(std::string("sheet.png"))->get_atlasFrames(), atlas);

  // The same image again, with another description or none: the same collection.
  EXPECT_EQ(GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value("<a/>")), atlas);
  // The collection on the graphic is returned before the description is looked at, so even another
  // reader with a null description gets the same one.
  EXPECT_EQ(GxAtlasFrames::fromSpriteSheetPacker(rt::Value("sheet.png"), rt::Value()), atlas);
  auto bordered = atlas->addBorder(GxPoint::get(1, 1));
  EXPECT_EQ(atlas->addBorder(GxPoint::get(1, 1)), bordered);
  // The border comes off both sides: 50 - 2 = 48. Asking for the same border again returns the
  // collection made the first time.
  EXPECT_EQ(bordered->getByName("turned")->sourceSize->x, 48);
}

TEST_F(AtlasTest, SparrowDescriptionByAssetId) {
  // The description argument may be the XML itself or the id of a text asset that holds it.
  assets->addText("sheet.xml", kSparrow);
  auto atlas = GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value("sheet.xml"));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->get_numFrames(), 4);
}

TEST_F(AtlasTest, PackerLinesNameRegions) {
  auto atlas = GxAtlasFrames::fromSpriteSheetPacker(rt::Value("sheet.png"),
                                                    rt::Value("\r\n a=1 2 3 4\r\nb = 1  2 3 4\nc\n\n\nd = 5 6 7 8 = 9\n"));
  ASSERT_TRUE(atlas);
  auto region = [&](const char* name) { return atlas->getByName(name)->frame->toString(); };
  EXPECT_EQ(region("a"), gx::GxRect::get(1, 2, 3, 4)->toString());
  // Two spaces in a row make an empty field, which reads as 0 and pushes the rest along: 1, 0, 2,
  // 3. The final 4 is left over.
  EXPECT_EQ(region("b"), gx::GxRect::get(1, 0, 2, 3)->toString());
  EXPECT_EQ(region("c"), gx::GxRect::get(0, 0, 0, 0)->toString());
  // What follows a second equals sign is ignored.
  EXPECT_EQ(region("d"), gx::GxRect::get(5, 6, 7, 8)->toString());
  // Blank lines between entries make a region with an empty name. Repeats of it do not count
  // again, so there are five frames: a, b, c, d and this one.
  EXPECT_TRUE(atlas->getByName(""));
  EXPECT_EQ(atlas->get_numFrames(), 5);
}

TEST_F(AtlasTest, TexturePackerJsonArrayAndHash) {
  const char* array = R"({"frames": [
    {"filename": "a", "frame": {"x": 1, "y": 2, "w": 10, "h": 20}, "rotated": true,
     "sourceSize": {"w": 30, "h": 30}, "spriteSourceSize": {"x": 4, "y": 5}},
    {"filename": "b", "frame": {"x": 0, "y": 0, "w": 8, "h": 8}, "sourceSize": {"w": 8, "h": 8}},
    {"filename": "c", "frame": {"x": 0, "y": 0, "w": 8, "h": "8"}, "sourceSize": {"w": 8, "h": 8},
     "spriteSourceSize": {"x": 0, "y": 0}},
    {"filename": "d", "frame": {"x": 9, "y": 9, "w": 8, "h": 8}, "sourceSize": {"w": 8, "h": 8},
     "spriteSourceSize": {"x": 0, "y": 0}}]})";
  TraceCapture trace;
  auto atlas = GxAtlasFrames::fromTexturePackerJson(rt::Value("sheet.png"), rt::Value(array));
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->get_numFrames(), 2);
  auto a = atlas->getByName("a");
  EXPECT_EQ(a->angle, -90);
  // The width and height of a turned region are swapped: w 10 and h 20 give a frame 20 wide.
  EXPECT_EQ(a->frame->width, 20);
  EXPECT_EQ(a->offset->y, 5);
  // b has no spriteSourceSize and c has its height as a string. A broken entry costs one line and
  // is left out, while a and d are still read.
  EXPECT_EQ(trace.lines.size(), 2u);  // b and c skipped

  // sheet.png already holds a collection that would be returned unread, so the hash form needs an
  // image of its own.
  assets->addImage("hash.png", 64, 64);
  auto record = [](std::vector<std::pair<const char*, rt::Value>> fields) {
    auto r = rt::newRecord();
    for (auto& [k, v] : fields) r->set(k, v);
    return rt::Value(r);
  };
  auto frameOf = [&](int32_t x) {
    return record({{"frame", record({{"x", x}, {"y", 0}, {"w", 4}, {"h", 4}})},
                   {"sourceSize", record({{"w", 4}, {"h", 4}})},
                   {"spriteSourceSize", record({{"x", 0}, {"y", 0}})}});
  };
  // Passes an already parsed object instead of text. The keys run backwards through the alphabet,
  // so sorting them would show up in the frame order.
  auto parsed = record({{"frames", record({{"z", frameOf(0)}, {"y", frameOf(4)}, {"x", frameOf(8)}})}});
  auto hash = GxAtlasFrames::fromTexturePackerJson(rt::Value("hash.png"), parsed);
  ASSERT_TRUE(hash);
  EXPECT_EQ(*hash->frames[0]->name, "z");  // file order kept
  EXPECT_EQ(*hash->frames[2]->name, "x");
}

TEST_F(AtlasTest, TexturePackerXmlAndLibGdx) {
  auto xml = GxAtlasFrames::fromTexturePackerXml(
      rt::Value("sheet.png"),
      rt::Value(R"(<TextureAtlas><sprite n="a" x="1" y="2" w="10" h="20" r="y"/>)"
                R"(<sprite n="b" x="0" y="0" w="4" h="4" oX="1" oY="2" oW="8" oH="9"/></TextureAtlas>)"));
  ASSERT_TRUE(xml);
  EXPECT_EQ(xml->getByName("a")->angle, -90);
  EXPECT_EQ(xml->getByName("a")->sourceSize->x, 10);  // no swap in this format
  EXPECT_EQ(xml->getByName("b")->offset->y, 2);
  EXPECT_EQ(xml->getByName("b")->sourceSize->y, 9);

  // A fresh image again, since the XML read above left its collection on sheet.png.
  assets->addImage("gdx.png", 64, 64);
  const char* gdx =
      "\ngdx.png\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
      "walk\n  rotate: false\n  xy: 2, 4\n  size: 10, 12\n  orig: 16, 20\n  offset: 3, 5\n  index: 1\n"
      "idle\n  rotate: true\n  xy: 20, 4\n  size: 8, 8\n  orig: 8, 8\n  offset: 0, 0\n  index: -1\n";
  auto atlas = GxAtlasFrames::fromLibGdx(rt::Value("gdx.png"), rt::Value(gdx));
  ASSERT_TRUE(atlas);
  // An index of 0 or more would clash among frames of one name, so index 1 is joined to it as
  // "walk_1", while "idle" with -1 keeps its plain name.
  auto walk = atlas->getByName("walk_1");
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->offset->x, 3);
  // LibGDX counts the offset from the bottom edge. Measured from the top it is the original height
  // less the offset and the region's height: 20 - 5 - 12 = 3.
  EXPECT_EQ(walk->offset->y, 20 - 5 - 12);
  // The turn has the opposite sign to the other formats, which give -90.
  EXPECT_EQ(atlas->getByName("idle")->angle, 90);
  auto d = GxAtlasFrames::getDimensions("  xy: 7, x");
  EXPECT_EQ(d.x, 7);
  EXPECT_FALSE(d.y.has_value());
}

TEST_F(AtlasTest, BrokenDescriptionsGiveOneLineAndNull) {
  struct Case {
    const char* what;
    const char* description;
  } cases[] = {
      {"malformed XML", "<TextureAtlas><SubTexture name='a'"},
      {"no root element", "<?xml version='1.0'?><!-- nothing -->"},
      {"an id naming no file", "images/missing.xml"},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so the line count starts from zero.
    TraceCapture trace;
    EXPECT_FALSE(GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value(c.description))) << c.what;
    EXPECT_EQ(trace.lines.size(), 1u) << c.what;
    // The EXPECT before it does not stop the test, so the first line is read only if there is one.
    if (!trace.lines.empty()) {
      EXPECT_NE(trace.lines[0].find("Texture atlas"), std::string::npos) << trace.lines[0];
    }
    EXPECT_EQ(atlasCount(), 0u) << c.what;
  }
  TraceCapture trace;
  EXPECT_FALSE(GxAtlasFrames::fromSpriteSheetPacker(rt::Value("sheet.png"), rt::Value("no equals sign")));
  EXPECT_FALSE(GxAtlasFrames::fromTexturePackerJson(rt::Value("sheet.png"), rt::Value("{not json")));
  EXPECT_FALSE(GxAtlasFrames::fromLibGdx(rt::Value("sheet.png"), rt::Value("one\ntwo")));
  EXPECT_FALSE(GxAtlasFrames::fromSparrow(rt::Value("missing.png"), rt::Value(kSparrow)));
  // The packer, JSON and LibGDX failures account for one line each.
  EXPECT_EQ(trace.lines.size(), 3u);  // a missing image is quiet, as before
  EXPECT_EQ(atlasCount(), 0u);
}

TEST_F(AtlasTest, ABadSubTextureIsSkippedAndTheRestRead) {
  const char* xml = R"(<A>
    <SubTexture name="f0" x="0" y="0" width="4" height="4"/>
    <SubTexture name="f1" x="4" y="0" width="4" height="4"/>
    <SubTexture name="f2" y="0" width="4" height="4"/>
    <SubTexture name="f3" x="12" y="0" width="4" height="4"/>
    <SubTexture name="f4" x="16" y="0" width="4" height="4" frameX="0"/>
    <SubTexture name="f5" x="20" y="0" width="4" height="4"/>
  </A>)";
  TraceCapture trace;
  auto atlas = GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value(xml));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->get_numFrames(), 4);
  ASSERT_EQ(trace.lines.size(), 2u);
  // f2 has no x, and f4 gives frameX without frameY. Once frameX is there the rest of the trim is
  // required, so f4 is dropped rather than read as untrimmed.
  EXPECT_NE(trace.lines[0].find("SubTexture is missing attribute x"), std::string::npos) << trace.lines[0];
  EXPECT_NE(trace.lines[1].find("SubTexture is missing attribute frameY"), std::string::npos) << trace.lines[1];
}

TEST_F(AtlasTest, AnAllBadFileLeavesNothingAndTheNextRequestReadsAgain) {
  TraceCapture trace;
  EXPECT_FALSE(GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value("<A><SubTexture name='a'/></A>")));
  // An empty collection left on the graphic would be returned for the next request, and the good
  // description below would go unread.
  EXPECT_EQ(atlasCount(), 0u);
  auto atlas = GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value(kSparrow));
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->get_numFrames(), 4);
  EXPECT_EQ(atlasCount(), 1u);
}

// A description that is well formed but lists no frames gives its empty
// collection, kept on the graphic: the next request finds it unread.
TEST_F(AtlasTest, AWellFormedDescriptionWithoutFramesGivesItsEmptyCollection) {
  using Reader = rt::Ref<GxAtlasFrames> (*)(const rt::Value&, const rt::Value&);
  struct Case {
    const char* what;
    Reader read;
    const char* description;
  } cases[] = {
      {"Sparrow", &GxAtlasFrames::fromSparrow, "<TextureAtlas imagePath='sheet.png'></TextureAtlas>"},
      {"packer XML", &GxAtlasFrames::fromTexturePackerXml, "<TextureAtlas/>"},
      {"packer JSON list", &GxAtlasFrames::fromTexturePackerJson, R"({"frames": []})"},
      {"packer JSON hash", &GxAtlasFrames::fromTexturePackerJson, R"({"frames": {}})"},
      {"LibGDX header only", &GxAtlasFrames::fromLibGdx, "\nsheet.png\nsize: 128,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none"},
  };
  for (const Case& c : cases) {
    // The cases share one image name, so without clearing, a later reader would get the collection
    // of the one before it. The image is registered again before the next read.
    cache().clearCache();
    assets->addImage("sheet.png", 128, 128);
    TraceCapture trace;
    auto atlas = c.read(rt::Value("sheet.png"), rt::Value(c.description));
    ASSERT_TRUE(atlas) << c.what;
    EXPECT_EQ(atlas->get_numFrames(), 0) << c.what;
    // An empty list is not an error, so nothing is traced. This is what separates it from a list
    // whose entries are all broken.
    EXPECT_TRUE(trace.lines.empty()) << c.what;
    EXPECT_EQ(atlasCount(), 1u) << c.what;
    EXPECT_EQ(c.read(rt::Value("sheet.png"), rt::Value(c.description)), atlas) << c.what;
  }
  // Broken entries and nothing else still give null, as before.
  TraceCapture trace;
  cache().clearCache();
  EXPECT_FALSE(GxAtlasFrames::fromTexturePackerJson(rt::Value("sheet.png"), rt::Value(R"({"frames": [3]})")));
  EXPECT_FALSE(GxAtlasFrames::fromTexturePackerJson(rt::Value("sheet.png"), rt::Value(R"({"other": 1})")));
  EXPECT_EQ(atlasCount(), 0u);
}

TEST_F(AtlasTest, NumbersReadAsTheirPrefixes) {
  const char* xml = R"(<A>
    <SubTexture name="n" x="1.5px" y="abc" width="4" height="4"/>
    <SubTexture name="i" x="0" y="0" width="4" height="4" frameX="-2.5" frameY="0x10" frameWidth="" frameHeight="99999999999"/>
  </A>)";
  auto atlas = GxAtlasFrames::fromSparrow(rt::Value("sheet.png"), rt::Value(xml));
  ASSERT_TRUE(atlas);
  auto n = atlas->getByName("n");
  // The region's numbers are read as floating point up to the first character that does not fit.
  // Text with no number in front gives NaN, and the frame is kept even so.
  EXPECT_EQ(n->frame->x, 1.5);
  EXPECT_TRUE(std::isnan(n->frame->y));
  auto i = atlas->getByName("i");
  // The trim values are read as integers: -2.5 is cut to -2 and negated to 2, and "0x10" is read
  // as hexadecimal 16 and gives -16.
  EXPECT_EQ(i->offset->x, 2);
  EXPECT_EQ(i->offset->y, -16);
  EXPECT_EQ(i->sourceSize->x, 0);
  // Too large for 32 bits, the value stops at the largest int32 instead of wrapping round.
  EXPECT_EQ(i->sourceSize->y, 2147483647);
}
