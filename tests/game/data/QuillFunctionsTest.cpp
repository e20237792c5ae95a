// The accuracy curve: the game's own erf, the points of a deviation for a
// time scale, and the chart's notes split into taps and holds.
#include <cmath>

#include "DataFixture.h"
#include "game/data/QuillFunctions.h"
#include "game/play/SongSetup.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace {

using game::QuillFunctions;

class QuillFunctionsTest : public gametest::DataTest {};

TEST_F(QuillFunctionsTest, ErfIsOddAndCloseToOneFarOut) {
  for (double x : {0.1, 0.5, 1.0, 2.5})
    EXPECT_EQ(QuillFunctions::erf(-x), -QuillFunctions::erf(x)) << x;
  EXPECT_NEAR(QuillFunctions::erf(4), 1, 1.5e-7);
  EXPECT_NEAR(QuillFunctions::erf(-4), -1, 1.5e-7);
  // The approximation's value at 0, not 0 itself.
  const double atZero = 1 - (QuillFunctions::a1 + QuillFunctions::a2 + QuillFunctions::a3 + QuillFunctions::a4 +
                             QuillFunctions::a5);
  EXPECT_NEAR(QuillFunctions::erf(0), atZero, 1e-15);
  EXPECT_GT(QuillFunctions::erf(0), 0);
  EXPECT_NEAR(QuillFunctions::erf(35 / 22.7), 0.9708, 1e-4);
}

TEST_F(QuillFunctionsTest, ACoefficientSetByNameChangesTheNextResult) {
  const double before = QuillFunctions::erf(0.5);
  rt::setStatic(rt::resolveClass("game.data.QuillFunctions"), "a1", rt::Value(0.3));
  EXPECT_NE(QuillFunctions::erf(0.5), before);
  QuillFunctions::resetStatics();
  EXPECT_EQ(QuillFunctions::erf(0.5), before);
}

TEST_F(QuillFunctionsTest, PointsForADeviation) {
  struct Row {
    double deviation, ts, points;
  };
  const double zeroHalf = 65 * std::pow(0.5, 0.75);  // about 38.65
  const Row rows[] = {
      // Full points at and below 5·ts, early presses too.
      {5, 1, 1}, {-40, 1, 1}, {-1000, 1, 1}, {2.5, 0.5, 1},
      // On the curve.
      {30, 1, QuillFunctions::erf(35 / 22.7)},
      {65, 1, QuillFunctions::erf(0)},
      {20, 0.5, QuillFunctions::erf((zeroHalf - 20) / (22.7 * std::pow(0.5, 0.75)))},
      // On the line from the zero crossing to -5.5 at 180·ts.
      {122.5, 1, -2.75},
      {180, 1, -5.5}, {90, 0.5, -5.5},
      {64, 0.5, (64 - zeroHalf) * -5.5 / (90 - zeroHalf)},
      // Past it.
      {181, 1, -5.5}, {90.5, 0.5, -5.5},
      // No window at all: any late press misses.
      {0.001, 0, -5.5}, {0, 0, 1}, {-3, 0, 1},
  };
  for (const Row& row : rows)
    EXPECT_DOUBLE_EQ(QuillFunctions::wife3(row.deviation, row.ts), row.points) << row.deviation << " " << row.ts;
  EXPECT_GT(QuillFunctions::wife3(5.01, 1), 0.99);
}

TEST_F(QuillFunctionsTest, TheChartsNotesSplitIntoTapsAndHolds) {
  EXPECT_EQ(QuillFunctions::getNotes(), 0);  // no chart
  game::songSetup().setSong(platform::JsonReader::parse(R"({"song": "Split", "bpm": 100, "notes": [
      {"sectionNotes": [[0, 1, 0], [100, 2, 300], [200, 3, 0.9], [300, 0, 1.5], [400, 1], "tap"]},
      {"sectionNotes": []}, 7, {"lengthInSteps": 16},
      {"sectionNotes": [[500, 0, -20], [600, 1, 1e12, 9], [700, 2, true]]}]})").as<rt::Record>());
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  const int32_t holds = QuillFunctions::getHolds();
  rt::setTraceSink(nullptr);
  // Holds: length 300, 1.5 (1 as an integer), 1e12 (clamped to 60000 ms when
  // the chart was set), true (1).
  EXPECT_EQ(holds, 4);
  EXPECT_EQ(QuillFunctions::getNotes(), 5);
  EXPECT_EQ(QuillFunctions::getMapMaxScore(), 5 * 350);
  // Five sections and nine notes traced, each converted note as integers.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_NE(lines[1].find("[0,1,0]"), std::string::npos) << lines[1];
  EXPECT_NE(lines[4].find("[300,0,1]"), std::string::npos) << lines[4];
  EXPECT_NE(lines[12].find("[600,1,60000,9]"), std::string::npos) << lines[12];
}

}  // namespace
