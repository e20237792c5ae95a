/*
 * Pins the packed 32-bit results of colour parsing, building, blending and harmonies, then reads,
 * gradients and access by name. A table of named cases feeds one parameterised test, which runs
 * the case's function and compares integers, so alpha is checked along with the other channels.
 * The later tests cover what does not fit a single integer: texts, NaN answers, lists and
 * reflected calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/GxColor.h"
#include "runtime/Reflect.h"

using gx::GxColor;

namespace {

// Literals with the top bit set do not fit a signed 32-bit value, so this keeps the bits and
// changes the sign: 0x80FF0000 becomes -2130771968.
constexpr int32_t argb(uint32_t v) { return int32_t(v); }

// The actual value is a function so that it runs inside the test, where a failed check in its body
// is reported under that case. The expected value is computed when the table is built, before the
// test environments are set up, so it must not depend on them.
struct ColorCase {
  const char* name;
  std::function<int32_t()> actual;
  int32_t expected;
};

class ColorEdges : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorEdges, Gives) {
  // The message is built on failure only, and it calls the case's function again, so a case must
  // give the same answer when run twice.
  EXPECT_EQ(GetParam().actual(), GetParam().expected)
      << GetParam().name << ": " << GxColor(GetParam().actual()).toHexString() << " vs "
      << GxColor(GetParam().expected).toHexString();
}

// The fallback literal must stay equal to kNull, or the rows that expect a refused text would
// fail. It must also differ from the colours the other parsing rows expect.
int32_t parsed(const char* text) { return GxColor::fromString(text).value_or(GxColor(0x12345678)).toInt(); }
constexpr int32_t kNull = 0x12345678;  // marks "no colour"

// Rounding differs by operation: fromRGBFloat takes 0.5 * 255 = 127.5 up to 0x80, while
// interpolate takes the same midpoint down to 0x7F. Channels out of range are clamped, so 300
// becomes 255 and -5 becomes 0, and a NaN channel becomes 0. Inverting and darkening keep the
// alpha they were given. A hue of -90 gives 0, with no alpha either.
const ColorCase kColorCases[] = {
    {"fromString_hash", [] { return parsed("#FF0000"); }, GxColor::RED},
    {"fromString_0x_lower", [] { return parsed("0xff0000"); }, GxColor::RED},
    {"fromString_name", [] { return parsed("Red"); }, GxColor::RED},
    {"fromString_name_spaces", [] { return parsed(" \tred \n"); }, GxColor::RED},
    {"fromString_alpha", [] { return parsed("#80FF0000"); }, argb(0x80FF0000)},
    {"fromString_0x_alpha", [] { return parsed("0X80ff0000"); }, argb(0x80FF0000)},
    {"fromString_white_alpha", [] { return parsed("0xFFFFFFFF"); }, -1},
    {"fromString_three", [] { return parsed("#F00"); }, kNull},
    {"fromString_five", [] { return parsed("#12345"); }, kNull},
    {"fromString_noPrefix", [] { return parsed("FF0000"); }, kNull},
    {"fromString_unknownName", [] { return parsed("Chartreuse"); }, kNull},
    {"fromString_platkit", [] { return parsed("platkit"); }, GxColor::PLATKIT},
    {"fromRGB_clamps", [] { return GxColor::fromRGB(300, -5, 128).toInt(); }, argb(0xFFFF0080)},
    {"fromRGBFloat_half", [] { return GxColor::fromRGBFloat(0.5, 0.5, 0.5).toInt(); }, argb(0xFF808080)},
    {"fromRGBFloat_nan", [] { return GxColor::fromRGBFloat(NAN, 1, 1).toInt(); }, argb(0xFF00FFFF)},
    {"interpolate_half", [] { return GxColor::interpolate(GxColor::BLACK, GxColor::WHITE).toInt(); },
     argb(0xFF7F7F7F)},
    {"interpolate_ends", [] { return GxColor::interpolate(GxColor::RED, GxColor::BLUE, 1).toInt(); }, GxColor::BLUE},
    {"multiply", [] { return GxColor::multiply(GxColor::GRAY, GxColor::GRAY).toInt(); }, argb(0xFF404040)},
    {"add", [] { return GxColor::add(GxColor::GRAY, GxColor::GRAY).toInt(); }, GxColor::WHITE},
    {"subtract", [] { return GxColor::subtract(argb(0x00101010), argb(0x00202020)).toInt(); }, GxColor::BLACK},
    {"getInverted", [] { return GxColor(argb(0x80FF0000)).getInverted().toInt(); }, argb(0x8000FFFF)},
    {"fromHSB_120", [] { return GxColor::fromHSB(120, 1, 1).toInt(); }, argb(0xFF00FF00)},
    {"fromHSB_240", [] { return GxColor::fromHSB(240, 1, 1).toInt(); }, GxColor::BLUE},
    {"fromHSB_minus90", [] { return GxColor::fromHSB(-90, 1, 1).toInt(); }, 0},
    {"fromHSL_red", [] { return GxColor::fromHSL(0, 1, 0.5).toInt(); }, GxColor::RED},
    {"complement_red", [] { return GxColor(GxColor::RED).getComplementHarmony().toInt(); }, GxColor::CYAN},
    {"complement_hue200_builtWith29",
     [] {
       GxColor c = GxColor::fromRGB(0, 166, 255);  // hue 200.11
       // Fixes the starting point of the case: the hue of 200.11 is cut to the whole number 200
       // before the harmony is taken.
       EXPECT_EQ(rt::toInt32(c.get_hue()), 200);
       return c.getComplementHarmony().toInt();
     },
     GxColor::fromHSB(29, 1, 1).toInt()},
    {"triadic_2", [] { return GxColor(GxColor::RED).getTriadicHarmony().color2.toInt(); }, argb(0xFF00FF00)},
    {"triadic_3", [] { return GxColor(GxColor::RED).getTriadicHarmony().color3.toInt(); }, GxColor::BLUE},
    {"darkened_white", [] { return GxColor(GxColor::WHITE).getDarkened().toInt(); }, argb(0xFFCCCCCC)},
    {"darkened_black", [] { return GxColor(argb(0x80000000)).getDarkened().toInt(); }, argb(0x80000000)},
    {"lightened_black", [] { return GxColor(GxColor::BLACK).getLightened().toInt(); }, GxColor::BLACK},
    {"set_red_clamps",
     [] {
       // The stored channel is clamped to 255 even though the call returns 999, so the returned
       // value cannot be used to learn what was stored.
       GxColor c(GxColor::BLACK);
       EXPECT_EQ(c.set_red(999), 999);  // the setter answers the value given
       return c.toInt();
     },
     GxColor::RED},
    {"set_alphaFloat",
     [] {
       GxColor c(GxColor::RED);
       // Half of 255 is 127.5, which is stored as 128, or 0x80; the red channel is left alone.
       c.set_alphaFloat(0.5);
       return c.toInt();
     },
     argb(0x80FF0000)},
    {"cmyk_roundTrip", [] { return GxColor::fromCMYK(0, 1, 1, 0).toInt(); }, GxColor::RED},
};

// GoogleTest accepts only letters, digits and underscores here and needs unique names, and this
// passes the name on unchanged, so new rows must follow that rule themselves.
std::string caseName(const ::testing::TestParamInfo<ColorCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Table, ColorEdges, ::testing::ValuesIn(kColorCases), caseName);

TEST(Color, ReadsAndTexts) {
  GxColor red(GxColor::RED);
  EXPECT_EQ(GxColor(GxColor::BLUE).get_hue(), 240);
  // Grey has no hue of its own and answers 0, the same as red.
  EXPECT_EQ(GxColor(GxColor::GRAY).get_hue(), 0);
  EXPECT_EQ(red.get_hue(), 0);
  EXPECT_EQ(red.getColorInfo(), "0xFFFF0000\nAlpha: 255 Red: 255 Green: 0 Blue: 0\nHue: 0 Saturation: 1 Brightness: 1 Lightness: 0.5");
  GxColor orange(GxColor::ORANGE);
  EXPECT_EQ(orange.toHexString(), "0xFFFFA500");
  // The first flag drops the alpha digits and the second drops the 0x prefix.
  EXPECT_EQ(orange.toHexString(false, false), "FFA500");
  EXPECT_EQ(orange.toWebString(), "#FFA500");
  // With a brightness of zero these ratios have no defined value. NaN is unequal even to itself,
  // so the checks use isnan rather than an equality.
  GxColor black(argb(0x40000000));
  EXPECT_TRUE(std::isnan(black.get_saturation()));
  EXPECT_TRUE(std::isnan(black.get_cyan()));
  EXPECT_TRUE(std::isnan(black.get_magenta()));
  EXPECT_TRUE(std::isnan(black.get_yellow()));
  EXPECT_EQ(GxColor(argb(0x80FF0000)).toInt(), -2130771968);
  EXPECT_EQ(GxColor(argb(0xFFFFFFFF)).pixel(), 0xFFFFFFFFu);
}

// The count is the length of the list, and zero or a negative count gives an empty one. One step
// yields the start colour alone, and two steps yield exactly the two ends.
TEST(Color, Gradients) {
  EXPECT_TRUE(GxColor::gradient(GxColor::RED, GxColor::BLUE, 0).empty());
  EXPECT_TRUE(GxColor::gradient(GxColor::RED, GxColor::BLUE, -3).empty());
  auto one = GxColor::gradient(GxColor::RED, GxColor::BLUE, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], GxColor::RED);
  auto two = GxColor::gradient(GxColor::RED, GxColor::BLUE, 2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], GxColor::RED);
  EXPECT_EQ(two[1], GxColor::BLUE);
  // An easing that answers 1 throughout puts the end colour already in the first entry, which
  // shows that the eased value picks the colour.
  auto eased = GxColor::gradient(GxColor::BLACK, GxColor::WHITE, 3, [](double) { return 1.0; });
  EXPECT_EQ(eased[0], GxColor::WHITE);
  // The wheel has one entry per degree, and the alpha argument of 128 appears as 0x80.
  auto wheel = GxColor::getHSBColorWheel(128);
  ASSERT_EQ(wheel.size(), 360u);
  EXPECT_EQ(wheel[0], argb(0x80FF0000));
}

// Through reflection a colour is a plain integer, so its methods are called as static functions
// that take the colour as their first argument.
TEST(Color, ByNameIsAnInt) {
  rt::Value cls = rt::resolveClass("gx.math.GxColor");
  ASSERT_FALSE(cls.isNull());
  EXPECT_EQ(rt::getStatic(cls, "RED"), rt::Value(GxColor::RED));
  rt::Value text[] = {rt::Value("#80FF0000")};
  EXPECT_EQ(rt::call(rt::getStatic(cls, "fromString"), rt::Args(text)), rt::Value(-2130771968));
  // A text that cannot be parsed comes back as null here, where the C++ call gives an empty
  // optional.
  rt::Value bad[] = {rt::Value("nope")};
  EXPECT_TRUE(rt::call(rt::getStatic(cls, "fromString"), rt::Args(bad)).isNull());
  // 4294901760 is 0xFFFF0000 and is too large for a signed 32-bit integer, so the call has to
  // reduce it to its 32 bits before reading the red channel, 255.
  rt::Value red[] = {rt::Value(4294901760.0)};  // red written as a plain number
  EXPECT_EQ(rt::call(rt::getStatic(cls, "get_red"), rt::Args(red)), rt::Value(255));
  auto* lookup = rt::getStatic(cls, "colorLookup").as<rt::StringMap>();  // a string map, not a record
  ASSERT_NE(lookup, nullptr);
  // The count covers the whole table of names and has to change when a name is added or removed.
  EXPECT_EQ(lookup->size(), 15u);
  EXPECT_EQ(lookup->get("CYAN"), rt::Value(GxColor::CYAN));
  // The value to bound is the second argument: 300 comes back as 255.
  rt::Value bc[] = {rt::Value(0), rt::Value(300)};
  EXPECT_EQ(rt::call(rt::getStatic(cls, "boundChannel"), rt::Args(bc)), rt::Value(255));
}

}  // namespace
