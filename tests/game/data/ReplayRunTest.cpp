// A recorded run saved and read back: every number comes back with its kind
// and bits, saving again gives the same bytes, and the run judges back to
// its own judgements and score in the window it was recorded with, whatever
// the current setting.
#include <bit>
#include <cstring>

#include "ReplayFixture.h"
#include "ReplayRun.h"
#include "game/data/Conductor.h"
#include "game/data/ConvertScore.h"
#include "game/data/Ratings.h"
#include "game/data/ReplayView.h"
#include "game/play/SongSetup.h"

namespace {

using game::Conductor;
using game::Replay;
using game::ReplayView;
using gametest::ReplayRun;

constexpr size_t kEntries = 2000;
constexpr size_t kPresses = 500;

class ReplayRunTest : public gametest::ReplayTest {
 protected:
  void SetUp() override {
    ReplayTest::SetUp();
    setSetting("frames", 10);
    Conductor::recalculateTimings();
  }
  // Records a run at that many safe frames and saves it as the play state
  // does; the clock goes back to the saved setting afterwards.
  rt::Ref<Replay> record(const ReplayRun& run, int32_t safeFrames) {
    Conductor::applySafeFrames(safeFrames);
    auto rep = rt::New<Replay>("na");
    rep->SaveReplay(run.notes, run.judgements, run.analysis);
    Conductor::recalculateTimings();
    return rep;
  }
};

// The same kind and, for numbers, the same bits.
::testing::AssertionResult sameValue(const rt::Value& a, const rt::Value& b) {
  if (a.kind() != b.kind()) return ::testing::AssertionFailure() << a.toString() << " vs " << b.toString() << " (kind)";
  if (a.isFloat() && std::bit_cast<uint64_t>(a.asFloat()) != std::bit_cast<uint64_t>(b.asFloat()))
    return ::testing::AssertionFailure() << a.toString() << " vs " << b.toString() << " (bits)";
  if (!a.isFloat() && !(a == b)) return ::testing::AssertionFailure() << a.toString() << " vs " << b.toString();
  return ::testing::AssertionSuccess();
}

TEST_F(ReplayRunTest, ARunReadsBackBitForBitAndSavesAgainToTheSameBytes) {
  const ReplayRun run = gametest::makeReplayRun(10, kEntries, kPresses, 35);
  rt::Ref<Replay> saved = record(run, 10);
  const std::string bytes = fileText(saved->path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find('\n'), std::string::npos);

  rt::Ref<Replay> loaded = Replay::LoadReplay(saved->path);
  auto* notes = loaded->replay->get("songNotes").as<rt::Array>();
  ASSERT_TRUE(notes);
  ASSERT_EQ(notes->items.size(), kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    auto* got = notes->items[i].as<rt::Array>();
    auto* want = run.notes->items[i].as<rt::Array>();
    ASSERT_TRUE(got && got->items.size() == 4) << i;
    for (size_t k = 0; k < 4; ++k) ASSERT_TRUE(sameValue(got->items[k], want->items[k])) << i << "," << k;
  }
  ReplayView view(loaded->replay);
  ASSERT_EQ(view.anaCount(), kPresses);
  size_t withNote = 0;
  for (size_t i = 0; i < kPresses; ++i) {
    const game::Ana& want = *run.analysis->anaArray[i];
    std::optional<game::AnaEntry> got = view.ana(i);
    ASSERT_TRUE(got) << i;
    EXPECT_EQ(std::bit_cast<uint64_t>(got->hitTime), std::bit_cast<uint64_t>(want.hitTime)) << i;
    ASSERT_EQ(got->nearestNote.has_value(), bool(want.nearestNote)) << i;
    if (got->nearestNote) {
      ++withNote;
      EXPECT_EQ(std::bit_cast<uint64_t>((*got->nearestNote)[0]), std::bit_cast<uint64_t>(want.nearestNote->items[0].asNumber()));
    }
    EXPECT_EQ(got->key, want.key);
  }
  EXPECT_GT(withNote, 0u);
  EXPECT_LT(withNote, kPresses);

  // Saving what was read gives the same file.
  auto again = rt::New<Replay>("na");
  std::vector<std::string> judgements;
  for (size_t i = 0; i < view.judgementCount(); ++i) judgements.push_back(view.judgement(i).value_or("?"));
  again->SaveReplay(rt::Ref<rt::Array>(notes), judgements, run.analysis);
  EXPECT_EQ(again->path, saved->path);
  EXPECT_TRUE(fileText(again->path) == bytes);
}

TEST_F(ReplayRunTest, ARunJudgesBackToItsJudgementsInItsOwnWindow) {
  for (int32_t sf : {5, 10, 20}) {
    SCOPED_TRACE("sf " + std::to_string(sf));
    const ReplayRun run = gametest::makeReplayRun(sf, kEntries, kPresses, uint64_t(sf));
    rt::Ref<Replay> loaded = Replay::LoadReplay(record(run, sf)->path);
    ASSERT_EQ(Conductor::safeZoneOffset, 166);  // the setting's window
    ReplayView view(loaded->replay);
    ASSERT_EQ(view.safeFrames(), sf);
    ASSERT_EQ(view.noteCount(), kEntries);
    ASSERT_EQ(view.judgementCount(), kEntries);
    // Played back: the replay flag set, bot play on.
    game::songSetup().loadRep = true;
    setSetting("botplay", true);
    const double zone = gametest::safeZoneOf(*view.safeFrames());
    Conductor::applySafeFrames(*view.safeFrames());
    EXPECT_EQ(Conductor::safeZoneOffset, zone);
    int32_t score = 0;
    size_t judged = 0;
    for (size_t i = 0; i < kEntries; ++i) {
      const std::string recorded = view.judgement(i).value_or("?");
      if (recorded == "miss") continue;
      const double offset = (*view.note(i))[3];
      ASSERT_EQ(game::Ratings::CalculateRating(offset, zone), recorded) << i << " at " << offset;
      ASSERT_EQ(game::Ratings::CalculateRating(offset), recorded) << i << " in the clock's window";
      score += game::ConvertScore::convertScore(offset);
      ++judged;
    }
    EXPECT_EQ(score, run.score);
    EXPECT_GT(judged, kEntries / 2);
    Conductor::recalculateTimings();
    EXPECT_EQ(Conductor::safeZoneOffset, 166);
    game::songSetup().loadRep = false;
    setSetting("botplay", false);
  }
}

}  // namespace
