// The difficulty estimate: which notes count, the half-second windows, the
// sort's tolerance of near ties, and the charts with no estimate.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/data/DiffCalc.h"
#include "runtime/Error.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"

namespace {

using game::DiffCalc;

rt::Value note(double time, double lane, rt::Value length = rt::Value(0)) {
  return rt::Value(rt::newArray({rt::Value(time), rt::Value(lane), std::move(length)}));
}

rt::Value section(bool mustHit, std::vector<rt::Value> notes) {
  auto s = rt::newRecord();
  s->set("mustHitSection", rt::Value(mustHit));
  s->set("sectionNotes", rt::Value(rt::newArray(std::move(notes))));
  return rt::Value(s);
}

rt::Value chart(std::vector<rt::Value> sections) {
  auto song = rt::newRecord();
  song->set("notes", rt::Value(rt::newArray(std::move(sections))));
  return rt::Value(song);
}

rt::Value plainNotes(const std::vector<double>& times) {
  std::vector<rt::Value> notes;
  for (double t : times) notes.push_back(note(t, 0));
  return chart({section(true, notes)});
}

// Times are doubled, so a window is 1000 units wide, and each note adds 2 to its window. The
// average runs over the windows that hold notes: (6 + 2 + 2) / 3 = 3.33, to two decimals.
TEST(DiffCalc, WindowsOfHalfASecond) {
  // Doubled times 0, 200, 400, 1200, 2200: windows [3, 1, 1, 0], 10 / 3.
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(plainNotes({0, 100, 200, 600, 1100})), 3.33);
  // The same notes out of order, then moved 4000 ms later as well: the estimate sorts them and
  // measures from the first note, so neither changes the result.
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(plainNotes({1100, 200, 0, 600, 100})), 3.33);
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(plainNotes({5100, 4200, 4000, 4600, 4100})), 3.33);
  // Doubled, these are 0, 500, 1000 and 1500, two notes in each of two windows: (4 + 4) / 2 = 4.
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(plainNotes({0, 250, 500, 750})), 4);
}

TEST(DiffCalc, OnlyThePlayersPlainNotesCount) {
  const std::vector<double> times{0, 250, 500, 750};
  std::vector<rt::Value> holds, mine, theirs, shorts;
  for (double t : times) {
    holds.push_back(note(t, 1, rt::Value(100)));
    mine.push_back(note(t, 5));     // lanes 4-7 are the player's when the section is not
    theirs.push_back(note(t, 2));
    // These notes have no third element at all; a missing length does not count as a length of 0.
    shorts.push_back(rt::Value(rt::newArray({rt::Value(t), rt::Value(1)})));
  }
  EXPECT_EQ(DiffCalc::CalculateDiff(chart({section(true, holds)})), 0);
  EXPECT_EQ(DiffCalc::CalculateDiff(chart({section(true, shorts)})), 0);
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(chart({section(false, mine), section(false, theirs)})), 4);
  // Lane 5 belongs to the opponent once the section is the player's, so the notes that gave 4
  // above now give 0.
  EXPECT_EQ(DiffCalc::CalculateDiff(chart({section(true, mine)})), 0);
  // Broken entries are skipped or read as 0; they never stop the estimate.
  std::vector<rt::Value> odd = mine;
  odd.push_back(rt::Value("not a note"));
  odd.push_back(note(std::numeric_limits<double>::quiet_NaN(), 2, rt::Value()));
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(chart({section(false, odd), rt::Value(7)})), 4);
}

TEST(DiffCalc, NearTiesSortWithoutFault) {
  std::vector<double> times;
  // Groups of seven notes 0.4 ms apart, a new group every 10 ms. Neighbours may pass for equal
  // while the ends of a group, 2.4 ms apart, do not; a sort whose comparison is not a strict weak
  // ordering has undefined behaviour.
  for (int i = 0; i < 2000; ++i) times.push_back((i % 7) * 0.4 + (i / 7) * 10.0);
  const double d = DiffCalc::CalculateDiff(plainNotes(times));
  EXPECT_TRUE(std::isfinite(d));
  EXPECT_GT(d, 0);
}

TEST(DiffCalc, NoEstimateIsZero) {
  // All three notes fall in the first window, and that gives no estimate, although two notes far
  // enough apart do.
  EXPECT_EQ(DiffCalc::CalculateDiff(plainNotes({0, 100, 200})), 0);
  EXPECT_EQ(DiffCalc::CalculateDiff(plainNotes({})), 0);
  EXPECT_EQ(DiffCalc::CalculateDiff(chart({})), 0);
  EXPECT_EQ(DiffCalc::CalculateDiff(rt::Value()), 0);
}

TEST(DiffCalc, AFarNoteNeedsNoCounterPerWindow) {
  // Windows 0 and 2e9 hold one note each: (2 + 2) / 2. Counting densely
  // would ask for billions of counters.
  EXPECT_DOUBLE_EQ(DiffCalc::CalculateDiff(plainNotes({0, 1e12})), 2);
}

TEST(DiffCalc, NewArrayByName) {
  (void)DiffCalc::staticClass();
  const rt::Value args[] = {rt::Value(1), rt::Value(3)};
  rt::Value made = rt::call(rt::getStatic(rt::resolveClass("game.data.DiffCalc"), "new_Array"), rt::Args(args));
  ASSERT_TRUE(made.as<rt::Array>());
  // The second argument is the length, so (1, 3) makes three elements. A length of 16777217 raises
  // an error, while 0 is accepted and gives an empty array.
  EXPECT_EQ(made.as<rt::Array>()->length(), 3);
  EXPECT_EQ(made.as<rt::Array>()->get(2).asInt(), 0);
  EXPECT_THROW(DiffCalc::new_Array(1, (1 << 24) + 1), rt::Error);
  EXPECT_EQ(DiffCalc::new_Array(1, 0)->length(), 0);
}

}  // namespace
