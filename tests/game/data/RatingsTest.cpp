// Judgement names by timing, the score of a press, the combo and letter
// ranks, and the score line of the heads-up display.
#include <cmath>
#include <limits>

#include "DataFixture.h"
#include "game/data/Conductor.h"
#include "game/data/ConvertScore.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "runtime/Reflect.h"

namespace {

using game::ConvertScore;
using game::Ratings;

class RatingsTest : public gametest::DataTest {
 protected:
  // Sets all four counters at once, so nothing from an earlier row is left in the shared tallies
  // that the rank and the score line read.
  void counters(int32_t misses, int32_t goods, int32_t bads, int32_t shits) {
    game::songTallies().misses = misses;
    game::songTallies().goods = goods;
    game::songTallies().bads = bads;
    game::songTallies().shits = shits;
  }
};

TEST_F(RatingsTest, ThePlayStatesStaticsStartAtTheirValuesAndAreReadByName) {
  const game::SongTallies& tallies = game::songTallies();
  EXPECT_EQ(tallies.misses + tallies.goods + tallies.bads + tallies.shits, 0);
  EXPECT_EQ(game::songSetup().storyDifficulty, 1);
  EXPECT_FALSE(game::songSetup().loadRep);
  EXPECT_FALSE(game::songSetup().song());
  EXPECT_FALSE(game::songSetup().rep);
  rt::Value play = rt::resolveClass("game.play.PlayState");
  // Ten misses give "(Clear)" and an accuracy of 50 gives D, so the rank below proves that the
  // write by name reached the tallies Ratings reads.
  rt::setStatic(play, "misses", rt::Value(10));
  EXPECT_EQ(Ratings::GenerateLetterRank(50), "(Clear) D");
  rt::Ref<rt::Record> song = rt::newRecord();
  song->set("bpm", rt::Value(100));
  rt::setStatic(play, "SONG", rt::Value(song));
  EXPECT_TRUE(game::songSetup().song());
  rt::setStatic(play, "rep", rt::Value(rt::New<game::Replay>("na")));
  EXPECT_EQ(game::songSetup().rep->path(), "na");
}

TEST_F(RatingsTest, WindowsScaleWithTheSafeZoneAndTheLaterTestWinsAtABound) {
  // The outer bound is not the same on both sides: 332 still counts as the last window, while -332
  // is already outside. What no window takes, such as 400 or NaN, comes out as "sick".
  struct Row {
    double offset;
    const char* name;
  };
  // A custom safe zone of 332 ms: ts 2, so the bounds are 90, 180, 270, 332.
  const Row rows[] = {
      {89.9, "sick"}, {-89.9, "sick"}, {0, "sick"},     {90, "good"},   {-90, "good"},   {179.9, "good"},
      {180, "bad"},   {-180, "bad"},   {269.9, "bad"},  {270, "shit"},  {-270, "shit"},  {332, "shit"},
      {-331.9, "shit"}, {400, "sick"}, {-332, "sick"},  {std::nan(""), "sick"},
  };
  for (const Row& row : rows) EXPECT_EQ(Ratings::CalculateRating(row.offset, 332), row.name) << row.offset;
  // Without a safe zone the clock's scale applies: five frames give 83 ms.
  game::Conductor::applySafeFrames(5);
  // 83 / 166 is a scale of 0.5, which puts the first bounds at 22.5 and 45: 30 lies between them,
  // and -22 is still inside the first.
  EXPECT_EQ(Ratings::CalculateRating(30), "good");
  EXPECT_EQ(Ratings::CalculateRating(-22), "sick");
  // A given zone of 166 is ts 1 whatever the clock says.
  for (double x : {44.9, 45.0, -45.0, 89.9, 90.0, 134.9, 135.0, -135.0, 166.0, -165.9, 170.0})
    EXPECT_EQ(Ratings::CalculateRating(x, 166), Ratings::checkRating(x, 1)) << x;
  // By name, the zone is optional.
  rt::Value ratings = rt::resolveClass("game.data.Ratings");
  // A single argument: with the zone left out the clock's 83 ms apply again, so 30 is "good" here
  // as in the direct call above.
  std::vector<rt::Value> args{rt::Value(30)};
  EXPECT_EQ(rt::call(rt::getStatic(ratings, "CalculateRating"), rt::Args(args)), rt::Value("good"));
}

TEST_F(RatingsTest, BotPlayIsSickUnlessAReplayIsPlayedBack) {
  setSetting("botplay", true);
  // At a scale of 1 an offset of 150 lies between 135 and 166 and would be "shit", so "sick" can
  // only come from bot play.
  EXPECT_EQ(Ratings::CalculateRating(150, 166), "sick");
  EXPECT_EQ(ConvertScore::convertScore(-150), 350);
  // Bot play stays on here; the loaded replay alone brings the real offset back into the judgement
  // and the score.
  game::songSetup().loadRep = true;
  EXPECT_EQ(Ratings::CalculateRating(150, 166), "shit");
  EXPECT_EQ(ConvertScore::convertScore(-150), -300);
  setSetting("botplay", "yes");  // text is not a switch
  // Cleared again so that the result below rests on the text setting being ignored and not on the
  // replay flag.
  game::songSetup().loadRep = false;
  EXPECT_EQ(Ratings::CalculateRating(150, 166), "shit");
}

TEST_F(RatingsTest, TheScoreOfAPressUsesTheDefaultWindow) {
  game::Conductor::applySafeFrames(5);  // the player's window does not matter
  struct Row {
    double offset;
    int32_t score;
  };
  // With bounds at 45, 90, 135 and 166, -60 is "good" and earns 200. In the 83 ms window set above
  // it would fall between 45 and 67.5 and be "bad". An offset of 500 is outside the windows and
  // scores like a "sick" press.
  for (const Row& row : {Row{10, 350}, Row{-60, 200}, Row{100, 0}, Row{-150, -300}, Row{500, 350}})
    EXPECT_EQ(ConvertScore::convertScore(row.offset), row.score) << row.offset;
}

TEST_F(RatingsTest, TheComboRankFollowsTheCounters) {
  struct Row {
    int32_t misses, goods, bads, shits;
    const char* rank;
  };
  // The worst kind present decides: goods alone give GFC, one bad or shit gives FC, one to nine
  // misses give SDCB and ten give Clear. The accuracy stays at 100 so that the letters do not
  // change.
  const Row rows[] = {
      {0, 0, 0, 0, "(MFC) AAAAA"}, {0, 3, 0, 0, "(GFC) AAAAA"},  {0, 3, 1, 0, "(FC) AAAAA"},
      {0, 0, 0, 1, "(FC) AAAAA"},  {1, 0, 0, 0, "(SDCB) AAAAA"}, {9, 0, 0, 0, "(SDCB) AAAAA"},
      {10, 0, 0, 0, "(Clear) AAAAA"},
  };
  for (const Row& row : rows) {
    counters(row.misses, row.goods, row.bads, row.shits);
    EXPECT_EQ(Ratings::GenerateLetterRank(100), row.rank) << row.misses << row.goods << row.bads << row.shits;
  }
}

TEST_F(RatingsTest, LetterRanksAtTheirBoundsAndTheWholeTextReplacements) {
  // The counters are all zero here, hence the constant "(MFC)". An accuracy of exactly 0 replaces
  // the whole text, a negative one still gets D, and NaN meets no bound and leaves the prefix
  // without letters.
  struct Row {
    double accuracy;
    const char* rank;
  };
  const Row rows[] = {
      {99.9935, "(MFC) AAAAA"}, {99.9934, "(MFC) AAAA:"}, {99.98, "(MFC) AAAA:"}, {99.9799, "(MFC) AAAA."},
      {80, "(MFC) A"},          {79.99, "(MFC) B"},       {60, "(MFC) C"},        {59.99, "(MFC) D"},
      {-5, "(MFC) D"},          {std::nan(""), "(MFC)"},  {0, "N/A"},
  };
  for (const Row& row : rows) EXPECT_EQ(Ratings::GenerateLetterRank(row.accuracy), row.rank) << row.accuracy;
  setSetting("botplay", true);
  // The test for 0 comes before the one for bot play, so "N/A" wins even with the setting on.
  EXPECT_EQ(Ratings::GenerateLetterRank(0), "N/A");
  EXPECT_EQ(Ratings::GenerateLetterRank(97), "BotPlay");
  game::songSetup().loadRep = true;
  EXPECT_EQ(Ratings::GenerateLetterRank(97), "(MFC) AA.");
}

TEST_F(RatingsTest, TheScoreLineAsItPrints) {
  setSetting("npsDisplay", true);
  setSetting("accuracyDisplay", true);
  counters(0, 2, 0, 0);
  // With twelve safe frames the line adds the second score in parentheses. At ten, below, it
  // prints the first one alone although the two differ.
  game::Conductor::applySafeFrames(12);
  EXPECT_EQ(Ratings::CalculateRanking(1000, 1100, 4, 7, 95.5),
            "NPS: 4 (Max 7) | Score:1000 (1100) | Combo Breaks:0 | Accuracy:95.5 % | (GFC) AA");
  game::Conductor::applySafeFrames(10);
  counters(3, 0, 0, 0);
  // The accuracy is cut to two decimals at most, 97.254 to 97.25, and is not padded: 95.5 above
  // stays as it is.
  EXPECT_EQ(Ratings::CalculateRanking(24350, 1, 6, 9, 97.254),
            "NPS: 6 (Max 9) | Score:24350 | Combo Breaks:3 | Accuracy:97.25 % | (SDCB) AA.");
  // Both display keys off.
  setSetting("npsDisplay", false);
  // This key takes the combo breaks and the rank away together with the accuracy, leaving just the
  // score.
  setSetting("accuracyDisplay", false);
  EXPECT_EQ(Ratings::CalculateRanking(1200, 1350, 0, 0, 90), "Score:1200");
  // Bot play is the play setting here: the NPS part alone, without separator.
  game::PlayStateChangeables::botPlay = true;
  EXPECT_EQ(Ratings::CalculateRanking(1200, 1350, 3, 5, 90), "");
  setSetting("npsDisplay", true);
  EXPECT_EQ(Ratings::CalculateRanking(1200, 1350, 3, 5, 90), "NPS: 3 (Max 5)");
  // A loaded replay brings the score back under bot play, and with it the separator after the NPS
  // part.
  game::songSetup().loadRep = true;
  EXPECT_EQ(Ratings::CalculateRanking(1200, 1350, 3, 5, 90), "NPS: 3 (Max 5) | Score:1200");
}

}  // namespace
