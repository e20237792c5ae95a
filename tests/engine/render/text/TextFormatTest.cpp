// Text format value types, alignment names, border styles and the markup rules.
#include <gtest/gtest.h>

#include "engine/render/GxTextAlign.h"
#include "engine/render/GxTextBorderStyle.h"
#include "engine/render/GxTextFormat.h"
#include "engine/render/GxTextFormatMarkerPair.h"
#include "engine/render/GxTextMarkup.h"
#include "runtime/Reflect.h"

namespace {

using gx::GxTextFormat;
using gx::GxTextFormatMarkerPair;
using gx::GxTextMarkup;
using platform::TextFormatAlign;
using Pairs = std::vector<rt::Ref<GxTextFormatMarkerPair>>;

// Checks the text helpers that need no sprite. Markup cases are table rows: a string and its
// marker rules are parsed, and the stripped text and the formatted blocks are compared with the
// row. The other tests cover formats, alignment names and border styles twice, once through the
// C++ types and once by name through reflection, where null arguments and identity of values have
// to behave alike.
struct Block {
  const char* format;  // "bold", "italic" or "plain"
  // Positions in the stripped text, with end exclusive. An end of -1 marks a block that was never
  // closed, though moving positions can produce it as well.
  int32_t start, end;
};

struct MarkupCase {
  const char* name;
  const char* input;
  // The order matters: blocks come out rule by rule and not by their place in the text, as the two
  // nested rows show.
  std::vector<std::pair<const char*, const char*>> rules;  // (format or null, marker)
  const char* plain;
  std::vector<Block> blocks;
};

class Markup : public ::testing::TestWithParam<MarkupCase> {};

// The row names its formats by word, so the body translates names to objects for the rules and
// objects back to names for the result.
TEST_P(Markup, FindsStripsAndMovesBlocks) {
  const MarkupCase& c = GetParam();
  auto bold = rt::New<GxTextFormat>(std::nullopt, true);
  auto italic = rt::New<GxTextFormat>(std::nullopt, std::nullopt, true);
  auto plain = rt::New<GxTextFormat>(0xFF0000);
  auto byName = [&](const char* f) -> rt::Ref<GxTextFormat> {
    if (!f) return nullptr;
    std::string s = f;
    return s == "bold" ? bold : s == "italic" ? italic : plain;
  };
  // Compares references, not contents, so a block must carry the very format object of its rule.
  // Anything else shows up as a question mark in the failure message.
  auto nameOf = [&](const rt::Ref<GxTextFormat>& f) -> std::string {
    return f == bold ? "bold" : f == italic ? "italic" : f == plain ? "plain" : "?";
  };
  Pairs rules;
  for (auto& [format, marker] : c.rules) rules.push_back(rt::New<GxTextFormatMarkerPair>(byName(format), marker));

  GxTextMarkup m = GxTextMarkup::parse(c.input, rules);
  EXPECT_EQ(m.text, c.plain);
  // Has to stop the test on a mismatch, as the loop below indexes the parsed blocks by the
  // expected count.
  ASSERT_EQ(m.blocks.size(), c.blocks.size());
  for (size_t i = 0; i < c.blocks.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(nameOf(m.blocks[i].format), c.blocks[i].format);
    EXPECT_EQ(m.blocks[i].start, c.blocks[i].start);
    EXPECT_EQ(m.blocks[i].end, c.blocks[i].end);
  }
}

// In the first row the markers stand at 0, 3, 5 and 8. Each position moves back by the markers
// stripped before it, which gives 0, 3 - 1 = 2, 5 - 2 = 3 and 8 - 3 = 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, Markup,
    ::testing::Values(
        MarkupCase{"OneMarkerTwoBlocks", "*ab*c*de*", {{"bold", "*"}}, "abcde", {{"bold", 0, 2}, {"bold", 3, 5}}},
        MarkupCase{"BracketMarker", "a[b]x[b]c", {{"bold", "[b]"}}, "axc", {{"bold", 1, 2}}},
        MarkupCase{"NestedBoldFirst",
                   "[b]a[i]b[i]c[b]",
                   {{"bold", "[b]"}, {"italic", "[i]"}},
                   "abc",
                   {{"bold", 0, 3}, {"italic", 1, 2}}},
        MarkupCase{"NestedItalicFirst",
                   "[b]a[i]b[i]c[b]",
                   {{"italic", "[i]"}, {"bold", "[b]"}},
                   "abc",
                   {{"italic", 1, 2}, {"bold", 0, 3}}},
        // The third marker opens a block that never closes.
        MarkupCase{"Unclosed", "|a|b|", {{"bold", "|"}}, "ab", {{"bold", 0, 1}, {"bold", 2, -1}}},
        // "aa" is found at 0, 1 and 2; stripping leaves nothing, and moving
        // the first end back by the marker length turns it into -1.
        MarkupCase{"Overlapping", "aaaa", {{"bold", "aa"}}, "", {{"bold", 0, -1}, {"bold", 0, -1}}},
        // A pair without a format loses its marker but makes no block; the
        // blocks of other pairs are not moved for it.
        MarkupCase{"NoFormat", "#a*b*#", {{nullptr, "#"}, {"bold", "*"}}, "ab", {{"bold", 2, 3}}},
        MarkupCase{"MissingMarkerIgnored", "a*b*", {{"italic", "~"}, {"bold", "*"}}, "ab", {{"bold", 1, 2}}},
        // Positions count code points, not bytes.
        MarkupCase{"CodePoints", "é[b]ü😀[b]ñ", {{"plain", "[b]"}}, "éü😀ñ", {{"plain", 1, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextFormat, ValuesAndByName) {
  auto empty = rt::New<GxTextFormat>();
  EXPECT_EQ(int32_t(empty->borderColor), 0);
  ASSERT_TRUE(empty->format);
  // These fields are optional, so the test is for being unset. A bold explicitly set to false
  // would fail here.
  EXPECT_FALSE(empty->format->font || empty->format->size || empty->format->color || empty->format->bold ||
               empty->format->italic);

  // The font colour is kept with its alpha bits.
  auto red = rt::New<GxTextFormat>(int32_t(0x80FF0000u), true, false, int32_t(0xFF000000u));
  EXPECT_EQ(red->format->color, int32_t(0x80FF0000u));
  EXPECT_EQ(red->format->bold, true);
  // False is a value of its own and differs from unset, which leaves the setting open.
  EXPECT_EQ(red->format->italic, false);
  EXPECT_EQ(int32_t(red->borderColor), int32_t(0xFF000000u));

  // The null in second place stands for a bold that is not given, and must arrive as unset and not
  // as false.
  const rt::Value formatArgs[] = {rt::Value(0x00FF00), rt::Value()};
  rt::Value made = rt::createInstance(rt::resolveClass("gx.text.GxTextFormat"), formatArgs);
  auto* f = made.as<GxTextFormat>();
  // The cast yields null if the class name led to another type, so this guards the reads below.
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->format->color, 0x00FF00);
  EXPECT_FALSE(f->format->bold);

  const rt::Value pairArgs[] = {rt::Value(red), rt::Value(std::string("<r>"))};
  rt::Value pair = rt::createInstance(rt::resolveClass("gx.text.GxTextFormatMarkerPair"), pairArgs);
  EXPECT_EQ(rt::field(pair, "marker"), rt::Value(std::string("<r>")));
  // The pair keeps the format it was given and makes no copy.
  EXPECT_EQ(rt::field(pair, "format").asObject(), red.get());
}

// Both directions fall back to left for whatever they have no match for, including no value at
// all.
TEST(TextAlign, ConversionsBothWays) {
  using gx::GxTextAlign;
  EXPECT_EQ(GxTextAlign::toStagekit("center"), TextFormatAlign::CENTER);
  EXPECT_EQ(GxTextAlign::toStagekit("justify"), TextFormatAlign::JUSTIFY);
  EXPECT_EQ(GxTextAlign::toStagekit("right"), TextFormatAlign::RIGHT);
  EXPECT_EQ(GxTextAlign::toStagekit("left"), TextFormatAlign::LEFT);
  EXPECT_EQ(GxTextAlign::toStagekit("Center"), TextFormatAlign::LEFT);  // names are case-sensitive
  EXPECT_EQ(GxTextAlign::toStagekit(std::nullopt), TextFormatAlign::LEFT);
  EXPECT_EQ(GxTextAlign::fromStagekit(TextFormatAlign::CENTER), "center");
  EXPECT_EQ(GxTextAlign::fromStagekit(TextFormatAlign::JUSTIFY), "justify");
  EXPECT_EQ(GxTextAlign::fromStagekit(TextFormatAlign::RIGHT), "right");
  // START and END have no name of their own, so converting there and back turns them into LEFT.
  EXPECT_EQ(GxTextAlign::fromStagekit(TextFormatAlign::START), "left");
  EXPECT_EQ(GxTextAlign::fromStagekit(TextFormatAlign::END), "left");
  EXPECT_EQ(GxTextAlign::fromStagekit(std::nullopt), "left");

  rt::Value cls = rt::resolveClass("gx.text.GxTextAlign");
  EXPECT_EQ(rt::getStatic(cls, "CENTER"), rt::Value(std::string("center")));
  rt::Value to = rt::getStatic(cls, "toStagekit");
  EXPECT_EQ(rt::call(to, {rt::Value(std::string("right"))}), rt::toValue(TextFormatAlign::RIGHT));
  // A null passed by name takes the same path as nullopt above.
  EXPECT_EQ(rt::call(to, {rt::Value()}), rt::toValue(TextFormatAlign::LEFT));
  rt::Value from = rt::getStatic(cls, "fromStagekit");
  EXPECT_EQ(rt::call(from, {rt::toValue(TextFormatAlign::START)}), rt::Value(std::string("left")));
}

TEST(TextBorderStyle, SharedConstantsByName) {
  const rt::EnumInfo* e = rt::resolveEnum("gx.text.GxTextBorderStyle");
  ASSERT_NE(e, nullptr);
  rt::Value outline = rt::toValue(gx::GxTextBorderStyle::OUTLINE);
  EXPECT_EQ(outline.toString(), "GxTextBorderStyle.OUTLINE");
  EXPECT_EQ(rt::toValue(gx::GxTextBorderStyle::OUTLINE_FAST).toString(), "GxTextBorderStyle.OUTLINE_FAST");
  EXPECT_EQ(e->create("OUTLINE").asObject(), outline.asObject());  // the same value, by identity
  EXPECT_NE(e->create("SHADOW").asObject(), outline.asObject());
  // The list is compared in order, so reordering the constants breaks this.
  EXPECT_EQ(e->names(), (std::vector<std::string>{"NONE", "SHADOW", "OUTLINE", "OUTLINE_FAST"}));
  // The constants take no parameters, so passing one is an error and not ignored.
  EXPECT_THROW(e->create("OUTLINE", {rt::Value(1)}), rt::Error);
  // An unknown name throws and does not come back as null.
  EXPECT_THROW(e->create("BOX"), rt::Error);
}

}  // namespace
