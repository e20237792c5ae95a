/*
 * Pins the edge answers of the numeric helpers: limits, wrapping, rounding, signs, parity and
 * comparison. A table of named cases feeds one parameterised test that widens each answer to
 * double and compares it exactly. Separate tests cover what the table cannot hold: a raised error,
 * the error bound of the fast sine, and calls by name with arguments left out.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/math/GxMath.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

using gx::GxMath;

namespace {

struct MathCase {
  const char* name;
  // Integer and boolean answers are widened to double so that one row type serves them all; 32-bit
  // integers fit a double exactly, and true reads as 1.
  std::function<double()> actual;
  double expected;
};

class MathEdges : public ::testing::TestWithParam<MathCase> {};

// The comparison is exact and NaN never equals itself, so a case that expects NaN has to return
// the result of isnan and expect 1.
TEST_P(MathEdges, Gives) {
  double got = GetParam().actual();
  EXPECT_EQ(got, GetParam().expected) << GetParam().name;
}

// With crossed limits the upper one wins: bound(5, 10, 3) is 3. The range of wrap includes both
// ends, so 0 to 9 spans ten values and 12 becomes 2. Halves round upwards, taking -2.5 to -2, and
// a negative precision acts like zero. Parity looks at the whole part, so -3.5 counts as odd and
// 0.9 as even. Zero and NaN both have sign 1. The smallest 32-bit integer has no positive
// counterpart, so absInt returns it unchanged.
const MathCase kMathCases[] = {
    {"bound_above", [] { return GxMath::bound(5, 10, 3); }, 3},
    {"bound_none", [] { return GxMath::bound(5); }, 5},
    {"bound_minOnly", [] { return GxMath::bound(-1, 0); }, 0},
    {"inBounds_edges", [] { return double(GxMath::inBounds(3, 3, 3)); }, 1},
    {"inBounds_open", [] { return double(GxMath::inBounds(-1e300, std::nullopt, 0)); }, 1},
    {"maxAdd_capped", [] { return double(GxMath::maxAdd(8, 5, 10)); }, 10},
    {"maxAdd_floor", [] { return double(GxMath::maxAdd(2, -5, 10)); }, 0},
    {"maxAdd_ownMin", [] { return double(GxMath::maxAdd(2, -5, 10, -10)); }, -3},
    {"maxAdd_sumIsMin", [] { return double(GxMath::maxAdd(2, -2, 10)); }, 0},
    {"maxAdd_wraps", [] { return double(GxMath::maxAdd(2147483647, 1, 2147483647, -2147483647 - 1)); },
     -2147483648.0},
    {"wrap_12", [] { return double(GxMath::wrap(12, 0, 9)); }, 2},
    {"wrap_minus1", [] { return double(GxMath::wrap(-1, 0, 9)); }, 9},
    {"wrap_10", [] { return double(GxMath::wrap(10, 0, 9)); }, 0},
    {"wrap_minus10", [] { return double(GxMath::wrap(-10, 0, 9)); }, 0},
    {"roundDecimal_2", [] { return GxMath::roundDecimal(1.2345, 2); }, 1.23},
    {"roundDecimal_negativePrecision", [] { return GxMath::roundDecimal(7.5, -3); }, 8},
    {"roundDecimal_halfDown", [] { return GxMath::roundDecimal(-2.5, 0); }, -2},
    // The multiplier becomes infinite (inf / inf): NaN, as the unbounded loop would give, but promptly.
    {"roundDecimal_hugePrecision", [] { return double(std::isnan(GxMath::roundDecimal(1.5, 2147483647))); }, 1},
    {"signOf_zero", [] { return double(GxMath::signOf(0)); }, 1},
    {"signOf_nan", [] { return double(GxMath::signOf(NAN)); }, 1},
    {"sameSign_negativeZero", [] { return double(GxMath::sameSign(-0.0, 5)); }, 1},
    {"isOdd_minus3.5", [] { return double(GxMath::isOdd(-3.5)); }, 1},
    {"isOdd_2.5", [] { return double(GxMath::isOdd(2.5)); }, 0},
    {"isEven_0.9", [] { return double(GxMath::isEven(0.9)); }, 1},
    {"isOdd_beyond32Bits", [] { return double(GxMath::isOdd(4294967297.0)); }, 1},
    {"equal_default", [] { return double(GxMath::equal(1, 1.00000005)); }, 1},
    {"equal_tooFar", [] { return double(GxMath::equal(1, 1.001)); }, 0},
    {"equal_ownTolerance", [] { return double(GxMath::equal(1, 1.001, 0.01)); }, 1},
    {"getDecimals_1.25", [] { return double(GxMath::getDecimals(1.25)); }, 2},
    {"getDecimals_3.0", [] { return double(GxMath::getDecimals(3.0)); }, 0},
    {"getDecimals_1e-7", [] { return double(GxMath::getDecimals(1e-7)); }, 0},
    {"getDecimals_1.5e-7", [] { return double(GxMath::getDecimals(1.5e-7)); }, 5},
    {"getDecimals_0.5", [] { return double(GxMath::getDecimals(0.5)); }, 1},
    {"getDecimals_100", [] { return double(GxMath::getDecimals(100)); }, 0},
    {"absInt_min", [] { return double(GxMath::absInt(-2147483647 - 1)); }, -2147483648.0},
    {"numericComparison_nan", [] { return double(GxMath::numericComparison(NAN, 1)); }, 0},
    {"pointInCoordinates_rightBottomEdge", [] { return double(GxMath::pointInCoordinates(10, 10, 0, 0, 10, 10)); }, 1},
    {"remapToRange", [] { return GxMath::remapToRange(5, 0, 10, 100, 200); }, 150},
};

INSTANTIATE_TEST_SUITE_P(Table, MathEdges, ::testing::ValuesIn(kMathCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Case names here contain dots and minus signs, which GoogleTest does
                           // not accept, so isOdd_minus3.5 becomes isOdd_minus3_5. Two names that
                           // differ only in such characters would collide.
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST(Math, WrapOfAnEmptyRangeRaisesModByZero) {
  try {
    // The range holds 4 - 5 + 1 = 0 values, so there is nothing to take a remainder by.
    GxMath::wrap(5, 5, 4);
    // Reached only if wrap returns normally; without it a missing error would let the test pass.
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Mod by 0 Error.");
  }
}

TEST(Math, FastSineAndCosine) {
  EXPECT_NEAR(GxMath::fastSin(M_PI / 2), 1, 1e-9);
  EXPECT_NEAR(GxMath::fastCos(0), 1, 1e-9);
  // Ten pi is five full turns, so the answer must match the one for the small angle. The slack
  // covers the rounding in the large argument.
  EXPECT_NEAR(GxMath::fastSin(10 * M_PI + 0.3), GxMath::fastSin(0.3), 1e-8);
  EXPECT_NEAR(GxMath::fastSin(-10 * M_PI - 0.3), GxMath::fastSin(-0.3), 1e-8);
  // A step of 0.37 lands on different phases of the wave over more than five thousand samples, on
  // both sides of zero. The bound of 0.0012 is the error callers may have to live with.
  for (double n = -1000; n < 1000; n += 0.37) EXPECT_NEAR(GxMath::fastSin(n), std::sin(n), 0.0012) << n;
}

TEST(Math, FunctionsByName) {
  rt::Value cls = rt::resolveClass("gx.math.GxMath");
  ASSERT_FALSE(cls.isNull());
  rt::Value bound = rt::getStatic(cls, "bound");
  rt::Value args[] = {rt::Value(-1), rt::Value(0)};
  EXPECT_EQ(rt::call(bound, rt::Args(args)), rt::Value(0));  // the missing max is no limit
  rt::Value maxAdd = rt::getStatic(cls, "maxAdd");
  // The fourth argument is left out, so the lower limit takes its default of 0: 2 - 5 = -3 is
  // raised to 0.
  rt::Value margs[] = {rt::Value(2), rt::Value(-5), rt::Value(10)};
  EXPECT_EQ(rt::call(maxAdd, rt::Args(margs)), rt::Value(0));
  EXPECT_TRUE(rt::getStatic(cls, "EPSILON").isNull());  // constants are compile-time only
}

}  // namespace
