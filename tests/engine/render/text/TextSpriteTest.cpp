// The text sprite: construction and measure, exact border draws (recorded at
// the text field draw), lazy setters, bitmap life and format ranges.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/GxText.h"
#include "runtime/Reflect.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/engine/render/access/GxTextAccess.h"

namespace gxtest {

// Records every text field draw: the translation, the target bitmap and the
// colour the field shows at its first code point.
class RecordingText : public gx::GxText {
  GX_CLASS(RecordingText, gx::GxText)
 public:
  struct Draw {
    double tx, ty;
    platform::BitmapData* target;
    int32_t color;
  };
  std::vector<Draw> draws;

  void drawTextFieldTo(const rt::Ref<platform::BitmapData>& bitmap) override {
    const auto& runs = textField->formats();
    draws.push_back({_matrix->tx, _matrix->ty, bitmap.get(), runs.runs().empty() ? -1 : runs.at(0).format.color});
    gx::GxText::drawTextFieldTo(bitmap);
  }
};

GX_DEFINE_CLASS(RecordingText, "gxtest.RecordingText") {}

namespace {

using gx::GxText;
using gx::GxTextBorderStyle;
using Offsets = std::vector<std::pair<double, double>>;

// The eight copies of one outline ring, in the order they are drawn.
Offsets ring(double d) { return {{-d, -d}, {0, -d}, {d, -d}, {d, 0}, {d, d}, {0, d}, {-d, d}, {-d, 0}}; }
// The four diagonal copies of one fast outline ring.
Offsets corners(double d) { return {{-d, -d}, {d, -d}, {d, d}, {-d, d}}; }
Offsets join(std::initializer_list<Offsets> parts) {
  Offsets all;
  for (const Offsets& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

class TextSprite : public RenderTest {
 protected:
  rt::Ref<RecordingText> makeText(std::string text, double fieldWidth = 0) {
    return rt::New<RecordingText>(0, 0, fieldWidth, text);
  }
  // Brings the bitmap up to date from a clean record.
  static void regen(RecordingText& t) {
    t.draws.clear();
    (void)t.get_width();
  }
};

TEST_F(TextSprite, EmptyTextIsOneLineWideAsItsField) {
  auto t = makeText("");
  EXPECT_EQ(t->text, "");
  EXPECT_EQ(t->textField->get_text(), " ");
  EXPECT_TRUE(t->get_autoSize());
  EXPECT_FALSE(t->get_wordWrap());
  ASSERT_TRUE(t->graphic);
  EXPECT_EQ(t->graphic->height, rt::toInt32(t->textField->get_textHeight()) + GxText::VERTICAL_GUTTER);
  EXPECT_EQ(t->textField->get_numLines(), 1);
  EXPECT_EQ(t->graphic->width, rt::toInt32(t->textField->get_width()));
  EXPECT_FALSE(TextAccess::_regen(*t));
}

TEST_F(TextSprite, HitTestsReadTheStoredSizeAndLayNothingOut) {
  auto t = makeText("ab");
  const double before = t->get_width();
  t->set_text("a much longer text");
  // Past the old width, inside the new one: the stored size answers.
  EXPECT_FALSE(t->overlapsPoint(gx::GxPoint::weak(before + 1, 1)));
  EXPECT_TRUE(t->overlapsPoint(gx::GxPoint::weak(before - 1, 1)));
  EXPECT_TRUE(TextAccess::_regen(*t));
}

TEST_F(TextSprite, FieldWidthWrapsAndSizesTheBitmap) {
  auto t = makeText("a line of text that is far too long for the field", 150);
  EXPECT_TRUE(t->get_wordWrap());
  EXPECT_FALSE(t->get_autoSize());
  EXPECT_GE(t->textField->get_numLines(), 2);
  EXPECT_EQ(t->get_width(), 150);
  EXPECT_EQ(t->graphic->width, 150);
  EXPECT_EQ(t->graphic->height, rt::toInt32(t->textField->get_textHeight() + GxText::VERTICAL_GUTTER));
  EXPECT_EQ(t->get_height(), t->textField->get_textHeight() + GxText::VERTICAL_GUTTER);
}

TEST_F(TextSprite, MeasureRightAfterAChangeSeesTheNewSize) {
  auto t = makeText("ab");
  double before = t->get_width();
  double height = t->get_height();
  t->set_text("a much longer text");
  EXPECT_TRUE(TextAccess::_regen(*t));  // nothing was drawn yet
  EXPECT_GT(t->get_width(), before);
  EXPECT_EQ(t->get_width(), t->textField->get_width());
  EXPECT_FALSE(TextAccess::_regen(*t));
  // An empty text keeps the height it had.
  t->set_text("");
  EXPECT_EQ(t->get_height(), height);
  EXPECT_EQ(t->graphic->height, rt::toInt32(height));
}

struct BorderCase {
  const char* name;
  GxTextBorderStyle style;
  double size, quality;
  Offsets border;                  // the border copies in draw order
  std::pair<double, double> glyphs;  // where the glyphs go
  bool zeroShadowOffset = false;
};

class BorderDraws : public TextSprite, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderDraws, ExactOffsetsColoursAndTargets) {
  const BorderCase& c = GetParam();
  auto t = makeText("Hi");
  t->set_color(int32_t(0xFF00FF00u));
  t->setBorderStyle(c.style, int32_t(0xFFFF0000u), c.size, c.quality);
  if (c.zeroShadowOffset) t->shadowOffset->set(0, 0);
  t->set_text("Hey");  // a regeneration is due
  regen(*t);

  ASSERT_EQ(t->draws.size(), c.border.size() + 1);
  for (size_t i = 0; i < c.border.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(t->draws[i].tx, c.border[i].first, 1e-12);
    EXPECT_NEAR(t->draws[i].ty, c.border[i].second, 1e-12);
    EXPECT_EQ(t->draws[i].color, 0xFF0000);  // the border colour's RGB
    EXPECT_EQ(t->draws[i].target, t->graphic->bitmap.get());
  }
  const auto& glyphs = t->draws.back();
  EXPECT_NEAR(glyphs.tx, c.glyphs.first, 1e-12);
  EXPECT_NEAR(glyphs.ty, c.glyphs.second, 1e-12);
  EXPECT_EQ(glyphs.color, 0x00FF00);
  EXPECT_EQ(glyphs.target, t->graphic->bitmap.get());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, BorderDraws,
    ::testing::Values(
        BorderCase{"Outline3", GxTextBorderStyle::OUTLINE, 3, 1, join({ring(1), ring(2), ring(3)}), {0, 0}},
        // 3 x 0.5 truncates to one pass of delta 3.
        BorderCase{"OutlineHalfQuality", GxTextBorderStyle::OUTLINE, 3, 0.5, ring(3), {0, 0}},
        BorderCase{"OutlineFast2", GxTextBorderStyle::OUTLINE_FAST, 2, 1, join({corners(1), corners(2)}), {0, 0}},
        BorderCase{"Shadow2", GxTextBorderStyle::SHADOW, 2, 1, {{1, 1}, {2, 2}}, {0, 0}},
        BorderCase{"ShadowNoOffset", GxTextBorderStyle::SHADOW, 2, 1, {{1, 1}, {2, 2}}, {2, 2}, true},
        // 0.25 passes truncate to 0, which counts as one.
        BorderCase{"QuarterPixel", GxTextBorderStyle::OUTLINE, 0.25, 1, ring(0.25), {0, 0}},
        BorderCase{"None", GxTextBorderStyle::NONE, 3, 1, {}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextSprite, DrawFrameRegeneratesAndPaintsAtOnce) {
  auto t = makeText("ab");
  t->set_text("a much longer text");
  t->draws.clear();
  t->drawFrame();
  EXPECT_FALSE(TextAccess::_regen(*t));
  EXPECT_EQ(t->draws.size(), 1u);
  ASSERT_TRUE(t->framePixels);
  EXPECT_EQ(t->framePixels->get_width(), t->graphic->width);
  // Nothing pending: the glyphs are not drawn again, the frame is repainted.
  t->draws.clear();
  t->framePixels->fillRect(t->framePixels->get_rect(), 0);
  t->drawFrame();
  EXPECT_TRUE(t->draws.empty());
  EXPECT_EQ(t->framePixels->getPixels(t->framePixels->get_rect())->bytes,
            t->graphic->bitmap->getPixels(t->graphic->bitmap->get_rect())->bytes);
}

TEST_F(TextSprite, SeeThroughBorderGoesThroughItsOwnLayer) {
  auto t = makeText("Hi");
  t->set_color(int32_t(0xFF0000FFu));
  t->setBorderStyle(GxTextBorderStyle::SHADOW, int32_t(0x80FF0000u), 2, 1);
  EXPECT_TRUE(TextAccess::_hasBorderAlpha(*t));
  t->set_text("Hey");
  regen(*t);
  ASSERT_TRUE(TextAccess::_borderPixels(*t));
  ASSERT_EQ(t->draws.size(), 3u);
  EXPECT_EQ(t->draws[0].target, TextAccess::_borderPixels(*t).get());
  EXPECT_EQ(t->draws[1].target, TextAccess::_borderPixels(*t).get());
  EXPECT_EQ(t->draws[2].target, t->graphic->bitmap.get());
  EXPECT_EQ(t->draws[2].color, 0x0000FF);
  ASSERT_TRUE(TextAccess::_borderColorTransform(*t));
  EXPECT_DOUBLE_EQ(TextAccess::_borderColorTransform(*t)->alphaMultiplier, 128 / 255.0);

  // The layer was faded to about half and composed onto the graphic: the red
  // border pixels there are see-through, never opaque.
  auto maxRedAlpha = [](const platform::BitmapData& b) {
    uint32_t most = 0;
    for (int32_t y = 0; y < b.get_height(); ++y)
      for (int32_t x = 0; x < b.get_width(); ++x) {
        uint32_t p = uint32_t(b.getPixel32(x, y));
        if (((p >> 16) & 0xFF) > (p & 0xFF)) most = std::max(most, p >> 24);
      }
    return most;
  };
  EXPECT_GT(maxRedAlpha(*TextAccess::_borderPixels(*t)), 100u);
  EXPECT_LE(maxRedAlpha(*TextAccess::_borderPixels(*t)), 129u);
  // On the graphic the glyphs' soft edges add a little over the border.
  EXPECT_GT(maxRedAlpha(*t->graphic->bitmap), 100u);
  EXPECT_LT(maxRedAlpha(*t->graphic->bitmap), 200u);
}

TEST_F(TextSprite, SettersMarkOnlyWhatTheyChange) {
  auto t = makeText("Hi");
  EXPECT_FALSE(TextAccess::_regen(*t));
  EXPECT_EQ(t->set_borderQuality(1.7), 1);
  EXPECT_EQ(t->borderQuality, 1);
  t->set_borderQuality(-1);
  EXPECT_EQ(t->borderQuality, 0);
  EXPECT_FALSE(TextAccess::_regen(*t));  // the style is NONE

  t->set_borderSize(5);
  EXPECT_EQ(t->borderSize, 5);
  EXPECT_FALSE(TextAccess::_regen(*t));
  t->set_borderStyle(GxTextBorderStyle::OUTLINE);
  EXPECT_TRUE(TextAccess::_regen(*t));
  regen(*t);

  // The colour already showing changes nothing, not even the sprite's colour field.
  t->set_color(int32_t(0xFFFF0000u));
  regen(*t);
  t->color = 0x123456;
  t->set_color(int32_t(0x80FF0000u));
  EXPECT_FALSE(TextAccess::_regen(*t));
  EXPECT_EQ(int32_t(t->color), 0x123456);

  // setFormat always resets size and quality, and without a colour the
  // border is transparent black (so see-through).
  t->setBorderStyle(GxTextBorderStyle::OUTLINE, int32_t(0xFF000000u), 3, 0.5);
  EXPECT_FALSE(TextAccess::_hasBorderAlpha(*t));
  t->setFormat(std::nullopt, 16, int32_t(0xFFFFFFFFu));
  EXPECT_EQ(t->borderStyle, GxTextBorderStyle::NONE);
  EXPECT_EQ(t->borderSize, 1);
  EXPECT_EQ(t->borderQuality, 1);
  EXPECT_EQ(t->get_size(), 16);
  EXPECT_TRUE(TextAccess::_hasBorderAlpha(*t));
  EXPECT_FALSE(TextAccess::_hasBorderAlpha(*makeText("x")));  // a new text stores its colour directly
}

TEST_F(TextSprite, WritesByNameRegenerateAtTheNextMeasure) {
  auto t = makeText("Hi");
  rt::Value v(t);
  double w = t->get_width();
  rt::setProperty(v, "text", rt::Value(std::string("Hello there")));
  EXPECT_TRUE(TextAccess::_regen(*t));
  EXPECT_GT(rt::getProperty(v, "width").asNumber(), w);
  EXPECT_FALSE(TextAccess::_regen(*t));

  double h = t->get_height();
  rt::setProperty(v, "size", rt::Value(24));
  EXPECT_TRUE(TextAccess::_regen(*t));
  EXPECT_EQ(rt::getProperty(v, "size"), rt::Value(24));
  EXPECT_GT(rt::getProperty(v, "height").asNumber(), h);

  regen(*t);
  rt::setProperty(v, "borderStyle", rt::toValue(GxTextBorderStyle::SHADOW));
  EXPECT_TRUE(TextAccess::_regen(*t));
  regen(*t);
  EXPECT_EQ(t->draws.size(), 2u);  // one shadow copy and the glyphs
  EXPECT_EQ(rt::getProperty(v, "alignment"), rt::Value(std::string("left")));
  rt::setProperty(v, "alignment", rt::Value(std::string("center")));
  EXPECT_EQ(TextAccess::_defaultFormat(*t)->align, platform::TextFormatAlign::CENTER);
}

TEST_F(TextSprite, BitmapLife) {
  auto t = makeText("ab");
  rt::Ref<gx::GxGraphic> first = t->graphic;
  ASSERT_TRUE(first && first->key);
  EXPECT_EQ(first->key->rfind("text", 0), 0u);
  auto& cache = *gx::BitmapFrontEnd::instance();
  EXPECT_TRUE(cache.get(first->key));

  // The same size again: the very graphic and bitmap, cleared and redrawn.
  rt::Ref<platform::BitmapData> bitmap = first->bitmap;
  t->set_text("ba");
  (void)t->get_width();
  EXPECT_EQ(t->graphic, first);
  EXPECT_EQ(t->graphic->bitmap, bitmap);

  // A longer text: a new key, and the old graphic leaves the cache.
  t->set_text("a longer text");
  (void)t->get_width();
  ASSERT_NE(t->graphic, first);
  EXPECT_NE(*t->graphic->key, *first->key);
  EXPECT_EQ(t->graphic->key->rfind("text", 0), 0u);
  EXPECT_FALSE(cache.get(first->key));
  EXPECT_TRUE(cache.get(t->graphic->key));
}

TEST_F(TextSprite, FormatRanges) {
  auto t = makeText("abcdefghijkl");
  auto red = rt::New<gx::GxTextFormat>(0xFF0000);
  auto runColor = [&](int32_t i) { return t->textField->formats().at(i).format.color; };

  t->addFormat(red);
  (void)t->get_width();
  EXPECT_EQ(runColor(0), 0xFF0000);
  EXPECT_EQ(runColor(11), 0xFF0000);

  t->clearFormats();
  t->addFormat(red, 3, -1);  // the one character at 3
  (void)t->get_width();
  EXPECT_EQ(runColor(2), 0xFFFFFF);
  EXPECT_EQ(runColor(3), 0xFF0000);
  EXPECT_EQ(runColor(4), 0xFFFFFF);

  // Splitting: the second piece starts after the span's end.
  t->clearFormats();
  t->addFormat(red, 2, 10);
  t->removeFormat(red, 4, 6);
  ASSERT_EQ(TextAccess::_formatRanges(*t).size(), 2u);
  EXPECT_EQ(TextAccess::_formatRanges(*t)[0]->range->start, 2);
  EXPECT_EQ(TextAccess::_formatRanges(*t)[0]->range->end, 4);
  EXPECT_EQ(TextAccess::_formatRanges(*t)[1]->range->start, 7);
  EXPECT_EQ(TextAccess::_formatRanges(*t)[1]->range->end, 10);
  (void)t->get_width();
  EXPECT_EQ(runColor(3), 0xFF0000);
  EXPECT_EQ(runColor(5), 0xFFFFFF);
  EXPECT_EQ(runColor(7), 0xFF0000);

  // Without a span every range of that format goes; others stay.
  auto blue = rt::New<gx::GxTextFormat>(0x0000FF);
  t->addFormat(blue, 0, 1);
  t->removeFormat(red);
  ASSERT_EQ(TextAccess::_formatRanges(*t).size(), 1u);
  EXPECT_EQ(TextAccess::_formatRanges(*t)[0]->format, blue);
}

TEST_F(TextSprite, RefusedRangeIsSkippedAndDrawingRaisesNothing) {
  auto t = makeText("abcdefgh");
  auto red = rt::New<gx::GxTextFormat>(0xFF0000);
  auto blue = rt::New<gx::GxTextFormat>(0x0000FF);
  t->addFormat(red, 0, 2);
  t->addFormat(blue, 5, 2);   // ends before it begins
  t->addFormat(red, 6, 100);  // cut at the length
  t->addFormat(blue, 20, 30);  // past the end: the walk stops silently
  TraceCapture trace;
  EXPECT_NO_THROW(t->draw());
  EXPECT_NO_THROW((void)t->get_width());
  ASSERT_EQ(trace.lines.size(), 1u);
  EXPECT_NE(trace.lines[0].find("(5, 2)"), std::string::npos);
  auto runColor = [&](int32_t i) { return t->textField->formats().at(i).format.color; };
  EXPECT_EQ(runColor(1), 0xFF0000);
  EXPECT_EQ(runColor(5), 0xFFFFFF);
  EXPECT_EQ(runColor(7), 0xFF0000);

  // Markup ends in ranges too: an unclosed block at the end is passed over.
  std::vector<rt::Ref<gx::GxTextFormatMarkerPair>> rules{rt::New<gx::GxTextFormatMarkerPair>(blue, "|")};
  t->applyMarkup("|a|b|", rules);
  EXPECT_EQ(t->text, "ab");
  EXPECT_NO_THROW((void)t->get_width());
  EXPECT_EQ(runColor(0), 0x0000FF);
  EXPECT_EQ(runColor(1), 0xFFFFFF);
}

TEST_F(TextSprite, DestroyReturnsTheShadowOffsetAndGraphic) {
  auto t = makeText("ab");
  rt::Ref<gx::GxGraphic> g = t->graphic;
  t->destroy();
  EXPECT_FALSE(t->textField);
  EXPECT_FALSE(t->shadowOffset);
  EXPECT_FALSE(gx::BitmapFrontEnd::instance()->get(g->key));
  // What needs no text field still answers.
  EXPECT_EQ(t->set_text("x"), "x");
  EXPECT_NO_THROW(TextAccess::regenGraphic(*t));
  EXPECT_EQ(t->set_fieldWidth(10), 10);
}

}  // namespace
}  // namespace gxtest
