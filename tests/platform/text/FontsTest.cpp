#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <unistd.h>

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
// A font of the fuzz corpus (the tests run from the source folder).
std::vector<uint8_t> corpusFont(const char* file) {
  std::ifstream in(std::string("tests/corpus/font/") + file, std::ios::binary);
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

// A face fontconfig gives that cannot draw (bitmaps of one size only, as a
// colour emoji font has) made the whole field empty with no line: it is
// refused with one line naming the file and why, and the default font draws.
TEST_F(TextTest, ASystemFontThatCannotDrawIsRefusedWithALineAndTheDefaultDraws) {
  char pattern[] = "/tmp/gx-fonts-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::filesystem::path dir = pattern;
  const std::filesystem::path face = dir / "font-bitmaps-only.ttf";
  std::filesystem::copy_file("tests/corpus/font/font-bitmaps-only.ttf", face);
  // fontconfig sees only that folder.
  const std::filesystem::path conf = dir / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << dir.string() << "</dir><cachedir>"
                      << (dir / "cache").string() << "</cachedir></fontconfig>\n";
  const char* before = std::getenv("FONTCONFIG_FILE");
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  setenv("FONTCONFIG_FILE", conf.c_str(), 1);
  platform::resetText();
  platform::bootText();
  ASSERT_TRUE(platform::registerBundledFonts());
  traces.clear();

  for (const char* text : {"drawn", "drawn again"}) {
    SCOPED_TRACE(text);
    auto tf = withFont("Gx Bitmap Sans", text, false);
    ASSERT_EQ(tf->layout().runs.size(), 1u);
    EXPECT_EQ(tf->layout().runs[0].source, "fonts/DejaVuSans.ttf");
    Image img(160, 30);
    TextAccess::renderAt(*tf, img.surface(), 0, 0);
    EXPECT_GE(img.ink().x0, 0);  // not an empty field
  }
  ASSERT_EQ(traces.size(), 1u);  // once for the name
  EXPECT_TRUE(traces[0].ends_with(": Font \"Gx Bitmap Sans\": the system's font " + face.string() +
                                  " cannot be used: it holds only bitmaps of fixed sizes (16 px) and no outlines, so "
                                  "it cannot draw text at any size; the default font is used"))
      << traces[0];

  if (saved) setenv("FONTCONFIG_FILE", saved->c_str(), 1);
  else unsetenv("FONTCONFIG_FILE");
  platform::resetText();
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

// A family's extra weights registered as its regular face, whichever came
// first, and could not be reached by name. The face nearest the style's
// weight stands for the family; each weight is reached by its family and
// style name; a face heavy enough for bold is not emboldened again.
TEST_F(TextTest, EachWeightOfAFamilyIsReachedByItsStyle) {
  struct Face {
    const char* id;
    const char* file;
    int32_t weight;
    const char* style;
  };
  const Face faces[] = {
      {"fonts/thin.ttf", "font-weight-thin.ttf", 100, "Thin"},
      {"fonts/extrabold.ttf", "font-weight-extrabold.ttf", 800, "ExtraBold"},
      {"fonts/regular.ttf", "font-weight-regular.ttf", 400, "Regular"},
  };
  for (const Face& f : faces) {  // the extra weights first
    SCOPED_TRACE(f.id);
    rt::Ref<Font> font = Font::registerFont(f.id, corpusFont(f.file));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->fontName, "Gx Weights");
    EXPECT_EQ(font->weight(), f.weight);
    EXPECT_EQ(font->faceStyle(), f.style);
  }
  struct Row {
    const char* name;
    bool bold, italic;
    const char* id;
    bool synthBold, synthItalic;
  };
  const Row rows[] = {
      {"Gx Weights", false, false, "fonts/regular.ttf", false, false},
      {"Gx Weights", false, true, "fonts/regular.ttf", false, true},
      {"Gx Weights", true, false, "fonts/extrabold.ttf", false, false},
      {"Gx Weights Thin", false, false, "fonts/thin.ttf", false, false},
      {"Gx Weights Thin", true, true, "fonts/thin.ttf", true, true},
      {"Gx Weights ExtraBold", false, false, "fonts/extrabold.ttf", false, false},
      {"Gx Weights ExtraBold", true, false, "fonts/extrabold.ttf", false, false},
      {"Gx Weights Regular", false, false, "fonts/regular.ttf", false, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + (r.bold ? " bold" : "") + (r.italic ? " italic" : ""));
    const platform::FaceRef face = platform::FontRegistry::get().resolve(r.name, r.bold, r.italic, true);
    ASSERT_TRUE(face);
    EXPECT_EQ(face.font->assetId, r.id);
    EXPECT_EQ(face.synthBold, r.synthBold);
    EXPECT_EQ(face.synthItalic, r.synthItalic);
  }
  EXPECT_TRUE(traces.empty());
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
