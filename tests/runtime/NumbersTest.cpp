/*
 * Pins the number rules of the runtime with tables of inputs and exact results: three ways to turn
 * a double into an int32, wrapping arithmetic, number text, and the parsing of integers and
 * floats. The conversions agree inside the int32 range and differ outside it, so the same input,
 * such as 4294967301, appears in several tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Error.h"
#include "runtime/Numbers.h"

// The fraction is dropped, then the low 32 bits are kept: 4294967301 is 2^32 + 5 and gives 5. NaN
// and the infinities have no such bits and give INT32_MIN.
TEST(Numbers, TruncationKeepsLow32Bits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    double in;
    int32_t out;
  };
  const Row rows[] = {{2147483648.0, INT32_MIN},
                      {4294967296.0 + 5, 5},
                      {std::nan(""), INT32_MIN},
                      {inf, INT32_MIN},
                      {-inf, INT32_MIN},
                      {-2.9, -2},
                      {2.9, 2},
                      {-4294967297.0, -1},
                      {1e20, 1661992960},  // 10^20 mod 2^32
                      {-2147483648.0, INT32_MIN}};
  for (const auto& r : rows) EXPECT_EQ(rt::toInt32(r.in), r.out) << r.in;
}

// Unlike toInt32, nothing wraps here: 4294967301 gives INT32_MIN, not 5.
TEST(Numbers, FieldConversionGivesMinOutsideRange) {
  EXPECT_EQ(rt::toInt32Field(2.9), 2);
  EXPECT_EQ(rt::toInt32Field(-2.9), -2);
  EXPECT_EQ(rt::toInt32Field(2147483647.0), INT32_MAX);
  EXPECT_EQ(rt::toInt32Field(2147483648.0), INT32_MIN);
  EXPECT_EQ(rt::toInt32Field(4294967301.0), INT32_MIN);
  EXPECT_EQ(rt::toInt32Field(std::nan("")), INT32_MIN);
}

// Values past a limit stop at that limit, and NaN gives 0 rather than INT32_MIN.
TEST(Numbers, SaturatingConversionHoldsAtTheLimits) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    double in;
    int32_t out;
  };
  const Row rows[] = {{8.9, 8},          {-8.9, -8},          {1e300, INT32_MAX},  {-1e300, INT32_MIN},
                      {inf, INT32_MAX},  {-inf, INT32_MIN},   {std::nan(""), 0},   {2147483647.5, INT32_MAX},
                      {-2147483648.0, INT32_MIN}, {4294967301.0, INT32_MAX}};
  for (const auto& r : rows) EXPECT_EQ(rt::toInt32Saturating(r.in), r.out) << r.in;
}

TEST(Numbers, RoundingAndModulo) {
  // Halves go up, not away from zero: -2.5 + 0.5 = -2, whose floor is -2, while 2.5 gives 3.
  EXPECT_EQ(rt::roundToInt(-2.5), -2);
  EXPECT_EQ(rt::roundToInt(2.5), 3);
  EXPECT_EQ(rt::roundToInt(-1.5), -1);
  // The result takes the sign of the dividend: -7 = -2 * 3 - 1.
  EXPECT_EQ(rt::imod(-7, 3), -1);
  // In plain C++ this remainder is undefined, because the quotient 2^31 does not fit an int32.
  EXPECT_EQ(rt::imod(INT32_MIN, -1), 0);
  try {
    rt::imod(1, 0);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Mod by 0 Error.");
  }
  EXPECT_EQ(rt::wrapAdd(INT32_MAX, 1), INT32_MIN);
  EXPECT_EQ(rt::wrapNeg(INT32_MIN), INT32_MIN);
  EXPECT_EQ(rt::wrapMul(65536, 65536), 0);
}

TEST(Numbers, TextIsShortestFifteenDigits) {
  struct Row {
    double in;
    const char* out;
  };
  // Exponent form starts at 10^15, the first power with more than fifteen digits, and below 10^-4.
  // So 123456789012345 prints in full and 1e15 does not.
  const Row rows[] = {{3.0, "3"},       {0.1, "0.1"},         {1e-5, "1e-05"},  {1e21, "1e+21"},
                      {-2.5, "-2.5"},   {1.0 / 3, "0.333333333333333"},         {100, "100"},
                      {1e15, "1e+15"},  {123456789012345.0, "123456789012345"}, {-0.0, "-0"},
                      {std::numeric_limits<double>::infinity(), "inf"}};
  for (const auto& r : rows) EXPECT_EQ(rt::numberToString(r.in), r.out) << r.in;
  EXPECT_EQ(rt::intToString(INT32_MIN), "-2147483648");
}

TEST(Numbers, IntegerParsing) {
  struct Row {
    const char* in;
    std::optional<int32_t> wrap;
    std::optional<int32_t> sat;
  };
  // The two modes part only for decimals out of range: 4294967301 wraps to 5 or stops at
  // INT32_MAX. Hex digits are taken as a bit pattern in both, so 0xFFFFFFFF is -1. A bare "0x" is
  // 0, while text without a number gives no value.
  const Row rows[] = {{"12", 12, 12},
                      {"  -7x", -7, -7},
                      {"-2.5", -2, -2},
                      {"0x10", 16, 16},
                      {"0xFFFFFFFF", -1, -1},
                      {"0x80FF0000", int32_t(-2130771968), int32_t(-2130771968)},
                      {"x", std::nullopt, std::nullopt},
                      {"", std::nullopt, std::nullopt},
                      {"0x", 0, 0},
                      {"+5", 5, 5},
                      {"4294967301", 5, INT32_MAX},
                      {"-99999999999", int32_t(uint32_t(0) - uint32_t(99999999999ull & 0xFFFFFFFF)), INT32_MIN}};
  for (const auto& r : rows) {
    EXPECT_EQ(rt::parseInt(r.in), r.wrap) << r.in;
    EXPECT_EQ(rt::parseInt(r.in, rt::IntOverflow::Saturate), r.sat) << r.in;
  }
}

TEST(Numbers, FloatParsing) {
  EXPECT_EQ(rt::parseFloat("1.5,x"), 1.5);
  EXPECT_EQ(rt::parseFloat(" -2e3abc"), -2000);
  EXPECT_EQ(rt::parseFloat("+.5"), 0.5);
  // The longest valid prefix counts, so an exponent mark without digits is dropped.
  EXPECT_EQ(rt::parseFloat("7e"), 7);
  EXPECT_TRUE(std::isnan(rt::parseFloat("x")));
  EXPECT_TRUE(std::isnan(rt::parseFloat("")));
  // The word is not a number here, yet digits too large for a double do give infinity.
  EXPECT_TRUE(std::isnan(rt::parseFloat("inf")));
  EXPECT_TRUE(std::isinf(rt::parseFloat("1e999")));
  EXPECT_EQ(rt::parseFloat("1e-999"), 0.0);
}
