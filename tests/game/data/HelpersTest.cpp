// Difficulty names, text files as lines, ranges, rounding and the GCD.
#include <climits>
#include <cmath>

#include "DataFixture.h"
#include "game/data/CoolUtil.h"
#include "game/data/GameDimensions.h"
#include "game/data/HelperFunctions.h"
#include "runtime/Error.h"
#include "runtime/Reflect.h"

namespace {

using game::CoolUtil;
using game::HelperFunctions;
using Strings = std::vector<std::string>;

class HelpersTest : public gametest::DataTest {};

TEST_F(HelpersTest, TextFilesBecomeTrimmedLines) {
  struct Row {
    std::string text;
    Strings lines;
  };
  // The ends of the whole text are trimmed before it is split, which drops the trailing line
  // breaks, and each line is trimmed again. Empty text still gives one empty line, not an empty
  // list.
  const Row rows[] = {
      {"a \r\nb\r\n\r\n", {"a", "b"}},
      {"a\n\nb", {"a", "", "b"}},  // inner empty lines stay
      {"\t x \v\f\n  y", {"x", "y"}},
      {"", {""}},
  };
  for (const Row& r : rows) {
    // The same id is registered for every row, so each read has to return the newest file.
    addText("data/list.txt", r.text);
    EXPECT_EQ(CoolUtil::coolTextFile("data/list.txt"), r.lines) << r.text;
    EXPECT_EQ(CoolUtil::coolStringFile(r.text), r.lines) << r.text;
  }
  try {
    CoolUtil::coolTextFile("data/missing.txt");
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_STREQ(e.what(), "Asset not found: data/missing.txt");
  }
}

TEST_F(HelpersTest, DifficultiesAndRanges) {
  EXPECT_EQ(CoolUtil::difficultyFromInt(0), "Easy");
  EXPECT_EQ(CoolUtil::difficultyFromInt(2), "Hard");
  EXPECT_EQ(CoolUtil::difficultyFromInt(3), std::nullopt);
  EXPECT_EQ(CoolUtil::difficultyFromInt(-1), std::nullopt);
  std::vector<int32_t> first(15), second(15);
  for (int32_t i = 0; i < 15; ++i) first[size_t(i)] = i, second[size_t(i)] = 15 + i;
  EXPECT_EQ(CoolUtil::numberArray(15), first);
  // The maximum comes first and is left out: (30, 15) runs from 15 to 29.
  EXPECT_EQ(CoolUtil::numberArray(30, 15), second);
  EXPECT_TRUE(CoolUtil::numberArray(15, 15).empty());
  // A minimum above the maximum gives an empty list. Here the difference of the two does not fit
  // an int32, so a size found by plain subtraction would overflow.
  EXPECT_TRUE(CoolUtil::numberArray(INT32_MIN, INT32_MAX).empty());
  // By name, with the default minimum.
  rt::Value util = rt::resolveClass("game.data.CoolUtil");
  std::vector<rt::Value> args{rt::Value(3)};
  rt::Value range = rt::call(rt::getStatic(util, "numberArray"), rt::Args(args));
  EXPECT_EQ(range.toString(), "[0,1,2]");
  EXPECT_EQ(rt::getStatic(rt::resolveClass("game.data.GameDimensions"), "width"), rt::Value(1280));
}

TEST_F(HelpersTest, RoundingToDecimalPlaces) {
  struct Row {
    double number;
    int32_t precision;
    double result;
  };
  // The number is multiplied by 10^precision, rounded with halves going up, held to int32 and
  // divided back: 12.345 becomes 1234.5, then 1235, then 12.35. Halves go up for negatives too, so
  // -2.5 gives -2.
  const Row rows[] = {
      {3.015, 2, 3.02},
      {0.285, 2, 0.28},  // 0.285 * 100 lies just below 28.5
      {12.345, 2, 12.35},
      {1.005, 2, 1},
      {-3.5, 0, -3},
      {-2.5, 0, -2},
      {std::nan(""), 2, 0},
      {1e12, 2, 2147483647 / 100.0},  // held at the int32 limit
      {-1e12, 0, -2147483648.0},
      {5, 400, 0},  // 10^400 is infinite: the held product over it
  };
  for (const Row& r : rows) EXPECT_EQ(HelperFunctions::truncateFloat(r.number, r.precision), r.result) << r.number;
}

TEST_F(HelpersTest, GreatestCommonDivisor) {
  struct Row {
    int32_t a, b, gcd;
  };
  // Signs are dropped from the result, except for INT32_MIN with 0, whose positive value does not
  // fit an int32. INT32_MIN with -1 is listed because that remainder overflows in plain int32
  // arithmetic.
  const Row rows[] = {{12, 18, 6}, {-4, 0, 4}, {0, 0, 0}, {-12, 18, 6}, {INT32_MIN, -1, 1}, {INT32_MIN, 0, INT32_MIN}};
  for (const Row& r : rows) EXPECT_EQ(HelperFunctions::GCD(r.a, r.b), r.gcd) << r.a << ", " << r.b;
}

}  // namespace
