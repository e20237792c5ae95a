#include <fstream>
#include <iterator>

#include "platform/assets/Assets.h"
#include "platform/text/Font.h"
#include "tests/platform/text/TextFixture.h"
#include "tests/platform/text/access/TextFieldAccess.h"

using namespace gxtest;
using TextAccess = gxtest::Access<platform::TextField>;
using platform::Font;

namespace {
std::vector<uint8_t> bundled(const char* file) {
  std::ifstream in(platform::bundledFontDir() + "/" + file, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
rt::Ref<platform::TextField> withFont(const std::string& font, const std::string& text, bool embed = true) {
  auto tf = rt::New<platform::TextField>();
  tf->set_embedFonts(embed);
  tf->set_defaultTextFormat(rt::New<platform::TextFormat>(font, 16.0, 0xFFFFFF));
  tf->set_text(text);
  return tf;
}
}  // namespace

TEST_F(TextTest, RegisteredFontIsFoundByFamilyAndAssetId) {
  auto font = Font::registerFont("assets/fonts/test.ttf", bundled("DejaVuSans-Bold.ttf"));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->fontName, "DejaVu Sans");
  EXPECT_EQ(font->fontStyle, "bold");
  auto byId = withFont("assets/fonts/test.ttf", "Hi");
  auto byName = withFont("DejaVu Sans", "Hi");
  EXPECT_EQ(byId->layout().runs[0].font, "DejaVu Sans");
  EXPECT_EQ(byName->layout().runs[0].font, "DejaVu Sans");
  // The asset id names a family: plain text takes its regular face.
  EXPECT_EQ(byId->layout().runs[0].source, "fonts/DejaVuSans.ttf");
  EXPECT_TRUE(traces.empty());
  EXPECT_TRUE(Font::registerFontAlias("Other Name", "assets/fonts/test.ttf"));
  EXPECT_EQ(withFont("Other Name", "Hi")->layout().runs[0].font, "DejaVu Sans");
  EXPECT_FALSE(Font::registerFontAlias("Nothing", "assets/fonts/none.ttf"));
}

// A text object that names a font asset loads it after every cache clear:
// the bytes already registered under that id give back the open face (its
// glyphs stay cached under its id); other bytes under the id replace it.
TEST_F(TextTest, TheSameBytesUnderTheSameIdKeepTheRegisteredFace) {
  const std::vector<uint8_t> bold = bundled("DejaVuSans-Bold.ttf");
  auto font = Font::registerFont("assets/fonts/test.ttf", bold);
  ASSERT_TRUE(font);
  EXPECT_EQ(Font::registerFont("assets/fonts/test.ttf", bold), font);
  rt::Ref<rt::Object> asAsset = platform::Assets::fromBytes(platform::AssetType::FONT, "assets/fonts/test.ttf", bold);
  EXPECT_EQ(asAsset.get(), font.get());
  EXPECT_NE(Font::registerFont("assets/fonts/other.ttf", bold), font);

  auto regular = platform::Assets::fromBytes(platform::AssetType::FONT, "assets/fonts/test.ttf",
                                             bundled("DejaVuSans.ttf"));
  auto* replaced = dynamic_cast<Font*>(regular.get());
  ASSERT_TRUE(replaced);
  EXPECT_NE(replaced->id(), font->id());
  EXPECT_EQ(replaced->fontStyle, "regular");
  EXPECT_EQ(platform::FontRegistry::get().registered("assets/fonts/test.ttf", bold), nullptr);
  EXPECT_TRUE(traces.empty());
}

TEST_F(TextTest, UnknownFontMeasuresLikeTheDefaultAndLogsOnce) {
  double w = withFont(platform::kDefaultFontName, "Measure me")->get_textWidth();
  EXPECT_EQ(withFont("No Such Font", "Measure me")->get_textWidth(), w);
  EXPECT_EQ(withFont("No Such Font", "Measure me")->get_textWidth(), w);
  EXPECT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("No Such Font"), std::string::npos);
}

TEST_F(TextTest, TruncatedFontFailsAndTheFieldGoesOn) {
  auto bytes = bundled("DejaVuSans.ttf");
  bytes.resize(bytes.size() / 2);
  EXPECT_FALSE(Font::registerFont("assets/fonts/cut.ttf", bytes));
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("assets/fonts/cut.ttf"), std::string::npos);
  EXPECT_FALSE(Font::registerFont("assets/fonts/garbage.ttf", std::vector<uint8_t>(64, 7)));
  EXPECT_FALSE(Font::registerFont("assets/fonts/empty.ttf", {}));
  double w = withFont(platform::kDefaultFontName, "still here")->get_textWidth();
  EXPECT_EQ(withFont("assets/fonts/cut.ttf", "still here")->get_textWidth(), w);
}

TEST_F(TextTest, SystemFontThroughFontconfig) {
  auto tf = withFont("DejaVu Sans", "system", false);
  ASSERT_EQ(tf->layout().runs.size(), 1u);
  EXPECT_EQ(tf->layout().runs[0].source.rfind("/usr/share/fonts/", 0), 0u) << tf->layout().runs[0].source;
  EXPECT_GT(tf->get_textWidth(), 0);
  // fontconfig answers every name with some font; another family does not count.
  auto unknown = withFont("No Such System Font", "system", false);
  EXPECT_EQ(unknown->layout().runs[0].source, "fonts/DejaVuSans.ttf");
  EXPECT_EQ(traces.size(), 1u);
}

TEST_F(TextTest, NonLatinScriptsDrawAndMissingGlyphsDrawNotdef) {
  for (const char* text : {"Привет", "Γειά σου"}) {
    auto tf = field(text, 20);
    Image img(200, 40);
    TextAccess::renderAt(*tf, img.surface(), 0, 0);
    EXPECT_GE(img.ink().x0, 0) << text;
    for (const auto& c : tf->layout().codes) EXPECT_NE(c.glyph, 0u) << text;
  }
  auto cjk = field("\xE4\xB8\xAD", 20);  // U+4E2D, not in DejaVu Sans
  const auto& lay = cjk->layout();
  ASSERT_EQ(lay.codes.size(), 1u);
  EXPECT_EQ(lay.codes[0].glyph, 0u);
  Font& face = *lay.glyphs[0].font;
  const auto& notdef = platform::FontRegistry::get().glyphs().get(face, platform::GlyphKey{face.id(), 20 * 64, 0, 0});
  EXPECT_EQ(lay.lines[0].advance26, notdef.advance26);
  EXPECT_GT(notdef.advance26, 0);
  Image img(60, 40);
  TextAccess::renderAt(*cjk, img.surface(), 0, 0);
  auto box = img.ink(1);
  EXPECT_GT(box.x1 - box.x0, 3);
  EXPECT_GT(box.y1 - box.y0, 3);
}
