/*
 * Checks easing curves against known values, both by direct call and through name lookup. A table
 * row gives a curve's name and its expected results at 0, 0.5 and 1; the helper finds the function
 * by that name and calls it through the reflection layer, so registration and maths are tested
 * together. The other cases cover values between those points, a static changed by name, and input
 * outside 0 to 1. The fixture boots the tween classes before each case and resets them afterwards,
 * which the name lookups rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tweens/Boot.h"
#include "engine/tweens/GxEase.h"
#include "runtime/Reflect.h"

using gx::GxEase;

namespace {

// A NAN in any of the three columns skips that check; elasticInOut has it at both ends.
struct Row {
  const char* name;
  double at0, atHalf, at1;
};

// Every curve at 0, 0.5 and 1 (NAN: no fixed value at 0.5 checked).
const Row kRows[] = {
    {"linear", 0, 0.5, 1}, {"quadIn", 0, 0.25, 1}, {"quadOut", 0, 0.75, 1}, {"quadInOut", 0, 0.5, 1},
    {"cubeIn", 0, 0.125, 1}, {"cubeOut", 0, 0.875, 1}, {"cubeInOut", 0, 0.5, 1},
    {"quartIn", 0, 0.0625, 1}, {"quartOut", 0, 0.9375, 1}, {"quartInOut", 0, 0.5, 1},
    {"quintIn", 0, 0.03125, 1}, {"quintOut", 0, 0.96875, 1}, {"quintInOut", 0, 0.5, 1},
    {"smoothStepIn", 0, 0.3125, 1}, {"smoothStepOut", 0, 0.6875, 1}, {"smoothStepInOut", 0, 0.5, 1},
    {"smootherStepIn", 0, 0.20703125, 1}, {"smootherStepOut", 0, 0.79296875, 1},
    {"smootherStepInOut", 0, 0.5, 1},
    {"sineIn", 0, 1 - std::cos(3.141592653589793 / 4), 1}, {"sineOut", 0, std::sin(3.141592653589793 / 4), 1},
    {"sineInOut", 0, 0.5, 1},
    {"bounceIn", 0, 0.234375, 1}, {"bounceOut", 0, 0.765625, 1}, {"bounceInOut", 0, 0.5, 1},
    {"circIn", 0, 1 - std::sqrt(0.75), 1}, {"circOut", 0, std::sqrt(0.75), 1}, {"circInOut", 0, 0.5, 1},
    {"expoIn", 0.0009765625, 0.03125, 1}, {"expoOut", 0, 0.96875, 0.9990234375},
    {"expoInOut", 0.00048828125, 0.5, 0.99951171875},
    {"backIn", 0, -0.0876975, 1}, {"backOut", 0, 1.0876975, 1}, {"backInOut", 0, 0.5, 1},
    {"elasticIn", -0.0009765625, NAN, 1}, {"elasticOut", 0, NAN, 1.0009765625}, {"elasticInOut", NAN, 0.5, NAN},
};

// A name that is not found fails the expectation and yields NAN, so a later EXPECT_NEAR fails too
// instead of calling an empty function.
double by(const char* name, double t) {
  auto f = GxEase::byName(name);
  EXPECT_TRUE(f) << name;
  return f ? rt::call(rt::Value(f), {rt::Value(t)}).asNumber() : NAN;
}

class EaseTest : public ::testing::Test {
 protected:
  void SetUp() override { gx::bootTweens(); }
  void TearDown() override { gx::resetTweens(); }
};

TEST_F(EaseTest, EveryCurveAtItsEndsAndMiddle) {
  // Catches a row lost from or added to the table, which the loop itself would not notice.
  EXPECT_EQ(sizeof(kRows) / sizeof(kRows[0]), 37u);
  for (const Row& r : kRows) {
    const double v[3] = {r.at0, r.atHalf, r.at1};
    const double t[3] = {0, 0.5, 1};
    for (int i = 0; i < 3; ++i) {
      if (!std::isnan(v[i])) {
        EXPECT_NEAR(by(r.name, t[i]), v[i], 1e-12) << r.name << " at " << t[i];
      }
    }
  }
}

TEST_F(EaseTest, InnerValues) {
  // 1 - 0.75 * 0.75 = 0.4375.
  EXPECT_DOUBLE_EQ(GxEase::quadOut(0.25), 0.4375);
  EXPECT_DOUBLE_EQ(GxEase::bounceOut(0.25), 0.47265625);
  EXPECT_NEAR(GxEase::elasticOut(0.25), 1.125, 1e-12);
  // Linear does not clamp, so 3.5 comes back as it is.
  EXPECT_EQ(GxEase::linear(3.5), 3.5);
}

TEST_F(EaseTest, ElasticAmplitudeByNameChangesInAndOutOnly) {
  // Taken before the static changes, as the comparisons below need the old results.
  const double in = GxEase::elasticIn(0.3), out = GxEase::elasticOut(0.3), inOut = GxEase::elasticInOut(0.3);
  rt::setStatic(rt::resolveClass("gx.tweens.GxEase"), "ELASTIC_AMPLITUDE", rt::Value(2));
  EXPECT_EQ(GxEase::ELASTIC_AMPLITUDE, 2);
  EXPECT_NE(GxEase::elasticIn(0.3), in);
  EXPECT_NE(GxEase::elasticOut(0.3), out);
  EXPECT_EQ(GxEase::elasticInOut(0.3), inOut);
}

TEST_F(EaseTest, OutOfRangeGivesNaNWithoutRaising) {
  // 1 - 2 * 2 is negative, and its square root is NaN.
  EXPECT_TRUE(std::isnan(GxEase::circIn(2)));
  EXPECT_TRUE(std::isnan(by("circOut", -1)));
  EXPECT_FALSE(GxEase::byName("nope"));
  EXPECT_TRUE(rt::getStatic(rt::resolveClass("gx.tweens.GxEase"), "quadIn").isFunction());
}

}  // namespace
