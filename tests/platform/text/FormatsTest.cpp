/*
 * Checks how a format reaches a text field: through a range of code points, through the default
 * that later text takes, and through the class names the reflection layer resolves. Most tests
 * build a field with the fixture, apply a format that sets just the attribute under test, then
 * read back the format runs, the layout or drawn pixels. The fixture collects diagnostics in
 * traces, so a test that counts them clears that list first. Order matters throughout: writing
 * text discards ranges, so a range is set after the text and a default before it.
 */
#include <cmath>
#include <limits>

#include "tests/platform/text/TextFixture.h"
#include "tests/platform/text/access/TextFieldAccess.h"

using namespace gxtest;
using TextAccess = gxtest::Access<platform::TextField>;
using platform::TextFormat;

namespace {
const char* kBlock = "\xE2\x96\x88";  // U+2588 FULL BLOCK: its ink is its box
// Each block takes three bytes but is one code point, so blocks(4) is 12 bytes long and lays out
// as four glyphs.
std::string blocks(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kBlock;
  return s;
}
}  // namespace

TEST_F(TextTest, SetTextFormatIndexRules) {
  struct Case {
    int32_t begin, end;
    std::string formatted;  // code points that turn red, as '1'
    bool diagnostic;
  };
  // A begin of -1 with end -1 means the whole text, and a begin alone means one character, so (3,
  // -1) reddens index 3. Otherwise end is exclusive: (7, 10) reddens 7, 8 and 9. An empty range
  // inside the text is quietly nothing, while a reversed or out-of-bounds one changes nothing and
  // leaves one diagnostic instead of throwing.
  const Case cases[] = {
      {-1, -1, "1111111111", false}, {3, -1, "0001000000", false}, {7, 10, "0000000111", false},
      {4, 4, "0000000000", false},   {10, 11, "0000000000", true},  {-5, 2, "0000000000", true},
      {6, 3, "0000000000", true},    {0, 11, "0000000000", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.begin << ", " << c.end << ")");
    auto tf = field("Привет мир");
    ASSERT_EQ(tf->get_length(), 10);
    // Nine Cyrillic letters at two bytes each plus one space make 19 bytes for 10 characters, so a
    // range counted in bytes would redden the wrong places.
    ASSERT_EQ(tf->get_text().size(), 19u);
    traces.clear();
    auto red = fmt();
    red->color = 0xFF0000;
    EXPECT_NO_THROW(tf->setTextFormat(red, c.begin, c.end));
    std::string got;
    for (int32_t i = 0; i < 10; ++i) got += tf->formats().at(i).format.color == 0xFF0000 ? '1' : '0';
    EXPECT_EQ(got, c.formatted);
    EXPECT_EQ(traces.size(), c.diagnostic ? 1u : 0u);
  }
}

TEST_F(TextTest, RangeColourKeepsLow24BitsAndLeavesOthersAlone) {
  auto tf = field(blocks(4), 20, 0xFFFFFF);
  auto red = fmt();
  // The top byte is dropped, not used as alpha: 0x80FF0000 must draw as opaque 0xFFFF0000.
  red->color = int32_t(0x80FF0000u);
  tf->setTextFormat(red, 1, 3);
  Image img(120, 40);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  const auto& lay = tf->layout();
  ASSERT_EQ(lay.glyphs.size(), 4u);
  int32_t midY = lay.lines[0].y + lay.lines[0].height / 2;
  for (int i = 0; i < 4; ++i) {
    int32_t x = lay.glyphs[size_t(i)].x + 7;  // inside a 15-pixel block
    EXPECT_EQ(img.at(x, midY), (i == 1 || i == 2) ? 0xFFFF0000u : 0xFFFFFFFFu) << "block " << i;
  }
  EXPECT_EQ(img.at(0, 0), 0u);
  // Four blocks of 15 pixels starting near x = 2 end near 62, so x = 100 is past the text and must
  // stay transparent.
  EXPECT_EQ(img.at(100, midY), 0u);
}

TEST_F(TextTest, UnderlineMarksOnlyItsRun) {
  auto tf = field("nnnn", 20);  // flat feet: no ink below the baseline
  auto u = fmt();
  u->underline = true;
  tf->setTextFormat(u, 2, 4);
  Image img(120, 40);
  TextAccess::renderAt(*tf, img.surface(), 0, 0);
  const auto& lay = tf->layout();
  ASSERT_EQ(lay.underlines.size(), 1u);
  const auto& r = lay.underlines[0];
  // The -1 admits the row at y + ascent itself, the first one under the baseline.
  EXPECT_GT(r.y, lay.lines[0].y + lay.lines[0].ascent - 1);  // below the baseline
  EXPECT_EQ(r.x, lay.glyphs[2].x);
  int32_t inkInRow = 0, inkBefore = 0;
  for (int32_t x = 0; x < img.width; ++x) {
    if ((img.at(x, r.y) >> 24) == 0xFF) ++inkInRow;
    if (x < lay.glyphs[2].x && (img.at(x, r.y) >> 24) != 0) ++inkBefore;
  }
  // The letters leave no ink in this row, so the opaque pixels across the whole image must equal
  // the underline's own width.
  EXPECT_EQ(inkInRow, r.width);
  // Here even faint alpha counts, so a soft edge spilling to the left of the third glyph would
  // fail.
  EXPECT_EQ(inkBefore, 0);
}

TEST_F(TextTest, BoldTakesTheRegisteredBoldFace) {
  auto plain = field("M", 20);
  auto bold = field("M", 20);
  auto b = fmt();
  b->bold = true;
  bold->setTextFormat(b);
  ASSERT_EQ(bold->layout().runs.size(), 1u);
  EXPECT_EQ(bold->layout().runs[0].source, "fonts/DejaVuSans-Bold.ttf");
  // The weight must come from the bold font file, not from thickening the regular face; the
  // differing advance below confirms that another face was measured.
  EXPECT_FALSE(bold->layout().runs[0].synthBold);
  EXPECT_NE(bold->layout().lines[0].advance26, plain->layout().lines[0].advance26);
}

TEST_F(TextTest, SyntheticItalicKeepsTheAdvanceAndLeansRight) {
  // A full block has upright sides, so a difference between its top and bottom rows can come only
  // from the slant.
  auto plain = field(kBlock, 20);
  auto italic = field(kBlock, 20);
  auto i = fmt();
  i->italic = true;
  italic->setTextFormat(i);
  ASSERT_EQ(italic->layout().runs.size(), 1u);
  EXPECT_TRUE(italic->layout().runs[0].synthItalic);
  EXPECT_EQ(italic->layout().lines[0].advance26, plain->layout().lines[0].advance26);
  Image img(60, 40);
  TextAccess::renderAt(*italic, img.surface(), 0, 0);
  auto box = img.ink();
  ASSERT_GE(box.x0, 0);
  auto leftmost = [&](int32_t y) {
    for (int32_t x = 0; x < img.width; ++x)
      if ((img.at(x, y) >> 24) >= 0x80) return x;
    return -1;
  };
  // The box's y1 is exclusive, so y1 - 1 is the last inked row; leaning right means the top row
  // starts further right than that one.
  EXPECT_GT(leftmost(box.y0), leftmost(box.y1 - 1));
}

TEST_F(TextTest, WritingTextDropsRangesAndDefaultFormatWaitsForText) {
  auto tf = field("abcd");
  auto red = fmt();
  red->color = 0xFF0000;
  tf->setTextFormat(red, 1, 2);
  tf->set_text("wxyz");
  // The red range on index 1 is gone: the new text is one run in the field's default colour.
  ASSERT_EQ(tf->formats().runs().size(), 1u);
  EXPECT_EQ(tf->formats().runs()[0].format.color, 0xFFFFFF);

  // Taken after the text write, so the comparison below isolates what setting the default does.
  uint64_t before = TextAccess::changeCount(*tf);
  auto blue = fmt();
  blue->color = 0x0000FF;
  tf->set_defaultTextFormat(blue);
  EXPECT_EQ(TextAccess::changeCount(*tf), before);
  EXPECT_EQ(tf->formats().runs()[0].format.color, 0xFFFFFF);
  // Copied in: changing the format afterwards changes nothing.
  blue->color = 0x00FF00;
  EXPECT_EQ(*tf->get_defaultTextFormat()->color, 0x0000FF);
  // Copied out likewise.
  tf->get_defaultTextFormat()->color = 0x123456;
  tf->set_text("new");
  // Blue shows that the stored default was used, untouched by the 0x00FF00 and 0x123456 written to
  // the outside objects.
  EXPECT_EQ(tf->formats().runs()[0].format.color, 0x0000FF);
  EXPECT_GT(TextAccess::changeCount(*tf), before);
}

TEST_F(TextTest, BadSizesKeepTheOldSizeAndHugeOnesClamp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {0.0, nan, -3.0}) {
    auto tf = field("abc", 14);
    traces.clear();
    auto f = fmt();
    f->size = bad;
    f->color = 0xFF0000;  // the rest of the format still applies
    tf->setTextFormat(f);
    EXPECT_EQ(tf->formats().runs()[0].format.size, 14);
    EXPECT_EQ(tf->formats().runs()[0].format.color, 0xFF0000);
    tf->set_defaultTextFormat(f);
    EXPECT_EQ(*tf->get_defaultTextFormat()->size, 14);
    // One diagnostic comes from setTextFormat and one from set_defaultTextFormat; each keeps size
    // 14 yet still takes the colour.
    EXPECT_EQ(traces.size(), 2u) << bad;
  }
  auto tf = field("abc", 14);
  traces.clear();
  auto huge = fmt();
  huge->size = 1e6;
  tf->setTextFormat(huge);
  EXPECT_EQ(tf->formats().runs()[0].format.size, 1000);
  EXPECT_EQ(traces.size(), 1u);
  // The layout must use the clamped size too: at size 1000 a line is taller than 1000 pixels.
  EXPECT_GT(tf->get_textHeight(), 1000);
}

TEST_F(TextTest, TextColorRecoloursTextAndDefault) {
  auto tf = field("abcd");
  auto red = fmt();
  red->color = 0xFF0000;
  red->bold = true;
  tf->setTextFormat(red, 1, 2);
  tf->set_textColor(0x00FF00);
  for (const auto& r : tf->formats().runs()) EXPECT_EQ(r.format.color, 0x00FF00);
  // Only the colour is overwritten; the bold set on index 1 survives.
  EXPECT_TRUE(tf->formats().at(1).format.bold);
  EXPECT_EQ(tf->get_textColor(), 0x00FF00);
  tf->set_text("later");
  EXPECT_EQ(tf->formats().runs()[0].format.color, 0x00FF00);
}

TEST_F(TextTest, FormatsAndFieldsByName) {
  rt::Value f = rt::createInstance(rt::resolveClass("stagekit.text.TextFormat"),
                                   std::vector<rt::Value>{rt::Value("DejaVu Sans"), rt::Value(16), rt::Value(0xFF)});
  ASSERT_TRUE(f.isObject());
  EXPECT_EQ(rt::getProperty(f, "size"), rt::Value(16));
  // An attribute the constructor was not given reads as null, which is different from false.
  EXPECT_TRUE(rt::getProperty(f, "bold").isNull());
  auto align = rt::resolveEnum("stagekit.text.TextFormatAlign");
  ASSERT_NE(align, nullptr);
  const char* names[] = {"center", "end", "justify", "left", "right", "start"};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(align->at(i).toString(), names[i]);
  EXPECT_EQ(rt::toValue(platform::TextFormatAlign::RIGHT).toString(), "right");
  ASSERT_NE(rt::resolveEnum("stagekit.text.TextFieldAutoSize"), nullptr);

  rt::Value tf = rt::createInstance(rt::resolveClass("stagekit.text.TextField"), {});
  ASSERT_TRUE(tf.isObject());
  // Set before the text, because a default applies to text written afterwards.
  rt::setProperty(tf, "defaultTextFormat", f);
  rt::setProperty(tf, "text", rt::Value("hello"));
  EXPECT_EQ(rt::getProperty(tf, "numLines"), rt::Value(1));
  EXPECT_GT(rt::getProperty(tf, "textWidth").asNumber(), 0);
  rt::callMethod(tf, "setTextFormat", std::vector<rt::Value>{f, rt::Value(1)});
  EXPECT_EQ(rt::getProperty(tf, "text"), rt::Value("hello"));
}
