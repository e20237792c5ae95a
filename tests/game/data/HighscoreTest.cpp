// Best scores and combo ranks: which value is kept, the keys, bot play, the
// flushes, and the maps across a failed flush and a restart.
#include "DataFixture.h"
#include "game/data/Highscore.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Diagnostics.h"
#include "runtime/Maps.h"
#include "runtime/Reflect.h"

namespace {

using game::Highscore;

class HighscoreTest : public gametest::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    bindSave();
    countWrites(false);
  }
  // Counts every file write; failing ones when asked.
  void countWrites(bool fail) {
    platform::setWriteFailureHook([this, fail](platform::WriteStep step) {
      if (step == platform::WriteStep::Open) ++flushes;
      return fail;
    });
  }
  rt::Value score(const std::string& key) { return Highscore::songScores->get(key); }
  rt::Value combo(const std::string& key) { return Highscore::songCombos->get(key); }
  int flushes = 0;
};

TEST_F(HighscoreTest, TheBetterScoreIsKeptAndOnlyAChangeFlushes) {
  for (int32_t s : {300, 200, 900, 900}) Highscore::saveScore("Bopeebo", s, 2);
  EXPECT_EQ(score("Bopeebo-hard"), rt::Value(900));
  EXPECT_EQ(flushes, 2);
  // The map is the save's, whole.
  EXPECT_EQ(bindSave().get("songScores").asObject(), Highscore::songScores.get());
  // A first score of 0 creates the entry.
  Highscore::saveScore("Fresh", 0, 1);
  EXPECT_EQ(score("Fresh"), rt::Value(0));
  // A stored score that is not an integer is never replaced, and reads as 0.
  Highscore::songScores->set("Odd", rt::Value("lots"));
  Highscore::songScores->set("Gone", rt::Value());
  Highscore::saveScore("Odd", 5000, 1);
  Highscore::saveScore("Gone", 5000, 1);
  EXPECT_EQ(score("Odd"), rt::Value("lots"));
  EXPECT_TRUE(score("Gone").isNull());
  EXPECT_EQ(Highscore::getScore("Odd", 1), 0);
}

TEST_F(HighscoreTest, TheBetterComboIsKeptByRank) {
  for (const char* text : {"(SDCB) B", "(MFC) AAAAA", "(FC) A"}) Highscore::saveCombo("Song", text, 1);
  EXPECT_EQ(combo("Song"), rt::Value("MFC"));
  Highscore::saveCombo("Low", "(SDCB) B", 1);
  const int before = flushes;
  Highscore::saveCombo("Low", "(Clear) D", 1);
  EXPECT_EQ(combo("Low"), rt::Value("SDCB"));
  EXPECT_EQ(flushes, before);
  // Clear over nothing stored: absent gives it; an empty entry ranks the same.
  Highscore::saveCombo("New", "(Clear) D", 1);
  EXPECT_EQ(combo("New"), rt::Value("Clear"));
  Highscore::songCombos->set("Empty", rt::Value(""));
  Highscore::saveCombo("Empty", "(Clear) C", 1);
  EXPECT_EQ(combo("Empty"), rt::Value(""));
  Highscore::saveCombo("Plain", "GFC(", 1);  // no ")": the whole text less "("
  EXPECT_EQ(combo("Plain"), rt::Value("GFC"));
  EXPECT_EQ(Highscore::getComboInt("Clear"), Highscore::getComboInt(""));
}

TEST_F(HighscoreTest, KeysCarryTheDifficultyAndWeeksTheirNumber) {
  struct Row {
    int32_t diff;
    const char* key;
  };
  for (const Row& row : {Row{0, "Song-easy"}, Row{1, "Song"}, Row{2, "Song-hard"}, Row{5, "Song"}, Row{-1, "Song"}})
    EXPECT_EQ(Highscore::formatSong("Song", row.diff), row.key) << row.diff;
  Highscore::saveWeekScore(1, 700, 2);
  Highscore::saveWeekScore(3, 800, 1);
  EXPECT_EQ(score("week1-hard"), rt::Value(700));
  EXPECT_EQ(score("week3"), rt::Value(800));
  EXPECT_EQ(Highscore::getWeekScore(3, 1), 800);
  // By name with no arguments: week 1, score 0, easy.
  rt::Value statics = rt::resolveClass("game.data.Highscore");
  rt::call(rt::getStatic(statics, "saveWeekScore"), {});
  EXPECT_EQ(score("week1-easy"), rt::Value(0));
  // Reading what was never played stores it and flushes.
  const int before = flushes;
  EXPECT_EQ(Highscore::getScore("Unplayed", 0), 0);
  EXPECT_EQ(Highscore::getCombo("Unplayed", 0), "");
  EXPECT_EQ(score("Unplayed-easy"), rt::Value(0));
  EXPECT_EQ(combo("Unplayed-easy"), rt::Value(""));
  EXPECT_EQ(flushes, before + 2);
}

TEST_F(HighscoreTest, BotPlaySavesNothingAndSaysSoForScores) {
  setSetting("botplay", true);
  std::vector<std::string> lines = traced([] {
    Highscore::saveScore("Song", 100, 1);
    Highscore::saveWeekScore(2, 100, 1);
    Highscore::saveCombo("Song", "(MFC) AAAAA", 1);
  });
  EXPECT_EQ(Highscore::songScores->size(), 0u);
  EXPECT_EQ(Highscore::songCombos->size(), 0u);
  EXPECT_EQ(flushes, 0);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& l : lines) EXPECT_NE(l.find("BotPlay detected. Score saving is disabled."), std::string::npos);
}

TEST_F(HighscoreTest, AFailedFlushLosesNoScoreAtTheExitFlush) {
  countWrites(true);
  Highscore::saveScore("Kept", 4321, 1);
  Highscore::saveCombo("Kept", "(GFC) AA", 1);
  EXPECT_EQ(flushes, 2);  // both tried, both failed, nothing raised
  countWrites(false);
  restartSave();
  Highscore::resetStatics();
  Highscore::load();
  EXPECT_EQ(Highscore::getScore("Kept", 1), 4321);
  EXPECT_EQ(Highscore::getCombo("Kept", 1), "GFC");
}

TEST_F(HighscoreTest, LoadTakesOnlyMapsOfSongKeys) {
  auto saved = rt::New<rt::StringMap>();
  saved->set("Saved", rt::Value(10));
  setSetting("songScores", rt::Value(saved));
  setSetting("songCombos", rt::Value(rt::newArray({rt::Value("FC")})));
  std::vector<std::string> lines = traced([] { Highscore::load(); });
  EXPECT_EQ(Highscore::songScores.get(), saved.get());
  ASSERT_TRUE(Highscore::songCombos);
  EXPECT_EQ(Highscore::songCombos->size(), 0u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("songCombos"), std::string::npos) << lines[0];
  // Nothing saved at all: the maps stay, silently.
  removeSetting("songScores");
  removeSetting("songCombos");
  EXPECT_TRUE(traced([] { Highscore::load(); }).empty());
  EXPECT_EQ(Highscore::songScores.get(), saved.get());
}

}  // namespace
