// The results screen over a finished song: its texts from the play state's
// counters and the replay record, the graph's entries, and its three exits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/KeyBinds.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/Song.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/ResultsScreen.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/json/JsonReader.h"
#include "platform/text/TextField.h"
#include "runtime/Numbers.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/data/access/ReplayAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/HitGraphAccess.h"
#include "tests/game/screens/access/ResultsScreenAccess.h"

using gxtest::SoundAccess;

using gametest::HitGraphAccess;
using gametest::ResultsScreenAccess;

namespace gametest {
namespace {

using game::PlayState;
using game::ResultsScreen;

constexpr int32_t RESULTS_ENTER = gx::GxKey::ENTER, F1 = gx::GxKey::F1, F2 = gx::GxKey::F2;

// Lets a test write the replay's arrays as JSON text. The text must hold an array at its root, as
// the parsed value is taken as one.
rt::Ref<rt::Array> notesOf(const std::string& json) {
  return rt::Ref<rt::Array>(platform::JsonReader::parse(json).as<rt::Array>());
}

// Each test starts from a finished hard run of Tutorial: counters, a play state and a replay
// record are set, but the screen is not opened. Tests can therefore change any of these before
// they call open().
class ResultsTest : public ScreensTest {
 protected:
  void SetUp() override {
    // The rate is set before the base set-up runs, so whatever reads it there sees 120. One step
    // is then 1000 / 120 = 8.33 ms.
    updateRate = 120;
    ScreensTest::SetUp();
    game::songSetup().setSong(game::Song::loadFromJson("tutorial-hard", "Tutorial"));
    // Matches the hard chart loaded above and gives the "HARD" at the end of the settings line.
    game::songSetup().storyDifficulty = 2;
    game::songSetup().isStoryMode = false;
    // These give the expected ratios 3:1 and 2:1: 10 sicks to 4 goods is 2.5, shown as 3, and 4
    // goods to 2 bads is 2.
    game::songTallies().sicks = 10;
    game::songTallies().goods = 4;
    game::songTallies().bads = 2;
    game::songTallies().misses = 1;
    game::songTallies().highestCombo = 15;
    play = rt::New<PlayState>();
    ScoreIn::songScore(*play) = 12345;
    // Three decimals, so that the shown 95.46% tells rounding from cutting off, which would give
    // 95.45%.
    ScoreIn::accuracy(*play) = 95.456;
    PlayState::instance = play;
    // A reference to the slot in the song setup, so the assignment below replaces the record the
    // screen reads.
    rt::Ref<game::Replay>& rep = game::songSetup().rep;
    rep = rt::New<game::Replay>(std::string("none"));
    rep->replay()->set("sf", rt::Value(10));
    // The fourth number of an entry is its offset in ms. The mean is (10 + 20 - 5) / 3 = 8.33. The
    // -1 in the second entry marks a held piece.
    rep->replay()->set("songNotes", rt::Value(notesOf("[[100, 0, 0, 10], [200, -1, 1, 20], [300, 0, 2, -5]]")));
    rep->replay()->set("songJudgements", rt::Value(notesOf(R"(["sick", "sick", "good"])")));
  }
  void TearDown() override {
    // Cleared before the base tears the game down, so the static does not carry this test's play
    // state into the next one.
    PlayState::instance = nullptr;
    ScreensTest::TearDown();
  }
  // The screen opened over a plain state, as the play state opens it (after
  // the loading helper, so the week's libraries are searched).
  ResultsScreen* open() {
    // The state entered is the one the loading helper returns, and below remembers it so that
    // screen() can find the sub-state later.
    below = enter(game::LoadingState::getNextState(rt::New<gx::GxState>()));
    // Opening is followed by one step before the screen is read back. The result is null if no
    // results screen stands there, which is why tests assert it first.
    below->openSubState(rt::New<ResultsScreen>());
    step();
    return screen();
  }
  // Null before open() and once the sub-state is gone or is of another type.
  ResultsScreen* screen() { return below ? dynamic_cast<ResultsScreen*>(below->subState.get()) : nullptr; }
  // Gives each case of a table a fresh game within one test. The fixture object itself stays, so
  // below still points at the previous case's state: call open() again before screen(). The
  // collected lines are not cleared either.
  void again() {
    TearDown();
    SetUp();
  }
  // A replay file of the record in the working copy's replay folder.
  static std::string writeReplay(const std::string& name, const std::string& json) {
    std::filesystem::create_directories(game::Replay::FOLDER);
    // The stream is a temporary, so the file is closed and complete when the statement ends, and
    // an older file of that name is overwritten. The bare name is returned because a record's path
    // is given relative to the folder.
    std::ofstream(std::filesystem::path(game::Replay::FOLDER) / name) << json;
    return name;
  }

  // Holds the play state for the whole test, apart from the static instance.
  rt::Ref<PlayState> play;
  // Not an owner: the state is held by kept, which the base tear-down clears.
  gx::GxState* below = nullptr;
};

TEST_F(ResultsTest, TheCountsBlockAndTheSettingsLineReadTheRunExactly) {
  ResultsScreen* results = open();
  ASSERT_TRUE(results);
  EXPECT_EQ(ResultsScreenAccess::text(*results)->text, "Song Cleared!");
  // The best combo is shown one above its counter, 15 as 16, while the combo breaks are the misses
  // as counted.
  EXPECT_EQ(ResultsScreenAccess::comboText(*results)->text,
            "Judgements:\nSicks - 10\nGoods - 4\nBads - 2\n\nCombo Breaks: 1\nHighest Combo: 16\n\nScore: 12345\n"
            "Accuracy: 95.46%\n\n" +
                game::Ratings::GenerateLetterRank(95.456) + "\n\nF1 - View replay\nF2 - Replay song\r\n        ");
  // The entry of a held piece counts in the mean but is not drawn.
  EXPECT_EQ(ResultsScreenAccess::settingsText(*results)->text,
            "SF: 10 | Ratio (SA/GA): 3:1 2:1 | Mean: 8.33ms | Played on Tutorial HARD");
  // The record has three entries, and the held one is left out, so two remain.
  EXPECT_EQ(HitGraphAccess::history(*ResultsScreenAccess::graph(*results))->length(), 2);
  EXPECT_EQ(ResultsScreenAccess::contText(*results)->text, "Press ENTER to continue.");
  // Settled: everything in its place, the graph faded in with its panel.
  run(0.6);
  // The 0.6 seconds are 72 steps. The positions are compared exactly, so the slides must have
  // ended on their targets by then and not merely come close.
  EXPECT_EQ(ResultsScreenAccess::text(*results)->y, 20);
  EXPECT_EQ(ResultsScreenAccess::comboText(*results)->y, 145);
  EXPECT_EQ(ResultsScreenAccess::contText(*results)->y, gx::GxG::height - 45);
  EXPECT_EQ(ResultsScreenAccess::settingsText(*results)->y, gx::GxG::height - 35);
  // The tween's last update ends it without a call of its own.
  EXPECT_NEAR(ResultsScreenAccess::graphSprite(*results)->alpha, 1, 0.02);
  EXPECT_DOUBLE_EQ(ResultsScreenAccess::anotherBackground(*results)->alpha, 0.6);
}

// The graph of a replay of known offsets, read from its pixels: each early
// press above the zero line, on the side of the "Early" label at the top,
// each late one below it on the side of "Late", and the further from the
// note the further from the line.
TEST_F(ResultsTest, TheGraphDrawsEarlyPressesUnderEarlyAndLatePressesUnderLate) {
  // An offset in ms, negative for early, with the judgement stored for it and the RGB colour its
  // square is expected to have.
  struct Press {
    double offset;
    const char* judgement;
    uint32_t color;
  };
  // Two presses on each side of the line, each with a judgement of its own. Distinct colours are
  // what lets a square be found in the picture and matched to its press.
  const Press presses[] = {{-120, "bad", 0xFF0000}, {-30, "sick", 0x00FFFF}, {30, "good", 0x00FF00},
                           {120, "shit", 0x8B0000}};
  // Two parallel arrays are built as JSON text, where entry i of the judgements belongs to entry i
  // of the notes. A length above 1 means something already follows the bracket, so a comma is due:
  // "[[0, 0, 0, -120],[0, 0, 0, -30]" and so on.
  std::string notes = "[", judgements = "[";
  for (const Press& p : presses) {
    notes += std::string(notes.size() > 1 ? "," : "") + "[0, 0, 0, " + rt::numberToString(p.offset) + "]";
    judgements += std::string(judgements.size() > 1 ? "," : "") + "\"" + p.judgement + "\"";
  }
  // Replaced before open(), since the graph is filled from the record as the screen opens. The
  // second number of each entry is 0, not -1, so all four presses are drawn.
  game::songSetup().rep->replay()->set("songNotes", rt::Value(notesOf(notes + "]")));
  game::songSetup().rep->replay()->set("songJudgements", rt::Value(notesOf(judgements + "]")));
  ResultsScreen* results = open();
  ASSERT_TRUE(results);
  game::HitGraph& graph = *ResultsScreenAccess::graph(*results);
  const int32_t width = 495, height = 240;  // as the screen makes it
  const double zeroLine = height * 0.5;  // the axis drawn across the middle
  // Reads a child of the graph as a text, or null if it is something else. The labels are expected
  // to be its first two children.
  auto label = [&](int32_t i) { return dynamic_cast<platform::TextField*>(graph.getChildAt(i).get()); };
  ASSERT_TRUE(label(0) && label(1));
  EXPECT_EQ(label(0)->get_text(), "Early (-166ms)");
  EXPECT_LT(label(0)->y, zeroLine);
  EXPECT_EQ(label(1)->get_text(), "Late (166ms)");
  EXPECT_GT(label(1)->y, zeroLine);

  // The squares of time 0 stand at x 0 to 4, left of the bands and labels,
  // which start at x 10.
  rt::Ref<platform::BitmapData> picture = rt::New<platform::BitmapData>(width, height, true, 0);
  // The graph is drawn alone onto an empty picture of its own size, so rows in the picture are the
  // graph's own y values and nothing of the screen around it mixes in.
  picture->draw(rt::Ref<platform::IBitmapDrawable>(&graph));
  // Scans the column x = 2, the middle of the squares at 0 to 4, and compares colours without
  // their alpha. The rows come out from top to bottom, so front() is a square's top edge and
  // back() its bottom edge.
  auto rowsOf = [&](uint32_t color) {
    std::vector<int32_t> rows;
    for (int32_t y = 0; y < height; ++y)
      if ((uint32_t(picture->getPixel32(2, y)) & 0xFFFFFF) == color) rows.push_back(y);
    return rows;
  };
  // The middle row of each square, by the index of its press. Rows count downward, so a smaller
  // number stands higher.
  double middle[4] = {};
  for (size_t i = 0; i < std::size(presses); ++i) {
    const Press& p = presses[i];
    SCOPED_TRACE(p.offset);
    const std::vector<int32_t> rows = rowsOf(p.color);
    // Must hold before front() and back() are read, and it fails when a press was not drawn or has
    // another colour.
    ASSERT_FALSE(rows.empty());
    middle[i] = (rows.front() + rows.back()) / 2.0;
    // The whole square has to lie on its side of row 120, so an early press is tested by its
    // lowest row and a late one by its highest.
    if (p.offset < 0) {
      EXPECT_LT(rows.back(), zeroLine);
    } else {
      EXPECT_GT(rows.front(), zeroLine);
    }
  }
  EXPECT_LT(middle[0], middle[1]);  // 120 ms early above 30 ms early
  EXPECT_LT(middle[2], middle[3]);  // 30 ms late above 120 ms late
}

TEST_F(ResultsTest, MissingCountsAndFieldsGiveTheirPlainForms) {
  // The change is applied to the fixture's finished run, and settings is the whole line expected
  // after it.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::string settings;
  };
  // Goods divide the first ratio and are divided in the second, so without them both read 0:1,
  // while missing bads spoil only the second. Entries too short to have an offset, or that are no
  // arrays at all, leave the mean at 0.
  const Case cases[] = {
      {"no goods", [] { game::songTallies().goods = 0; },
       "SF: 10 | Ratio (SA/GA): 0:1 0:1 | Mean: 8.33ms | Played on Tutorial HARD"},
      {"no bads", [] { game::songTallies().bads = 0; },
       "SF: 10 | Ratio (SA/GA): 3:1 0:1 | Mean: 8.33ms | Played on Tutorial HARD"},
      {"no sf", [] { game::songSetup().rep->replay()->remove("sf"); },
       "SF: null | Ratio (SA/GA): 3:1 2:1 | Mean: 8.33ms | Played on Tutorial HARD"},
      {"no notes", [] { game::songSetup().rep->replay()->remove("songNotes"); },
       "SF: 10 | Ratio (SA/GA): 3:1 2:1 | Mean: 0ms | Played on Tutorial HARD"},
      {"no replay", [] { game::songSetup().rep = nullptr; },
       "SF: null | Ratio (SA/GA): 3:1 2:1 | Mean: 0ms | Played on Tutorial HARD"},
      {"short entries",
       [] { game::songSetup().rep->replay()->set("songNotes", rt::Value(notesOf("[[100, 0], [], 7]"))); },
       "SF: 10 | Ratio (SA/GA): 3:1 2:1 | Mean: 0ms | Played on Tutorial HARD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made before open(), because the texts are put together when the screen is opened.
    c.change();
    ResultsScreen* results = open();
    ASSERT_TRUE(results);
    EXPECT_EQ(ResultsScreenAccess::settingsText(*results)->text, c.settings);
    // Puts the run back, so each case differs from it in one thing only.
    again();
  }
}

// Beside the week's judgements, the week's combo breaks, best combo and
// score; the accuracy is the last song's.
TEST_F(ResultsTest, StoryModeCountsTheWeeksMissesComboAndScoreAndGoesToTheMainMenuWithItsMusic) {
  game::songSetup().isStoryMode = true;
  // All three week values differ from the song's own 1, 15 and 12345, so a text built from the
  // wrong counters would show.
  game::songTallies().campaignMisses = 7;
  game::songTallies().campaignHighestCombo = 91;
  game::songTallies().campaignScore = 30100;
  // On only while the screen opens, which is when the prompt is chosen. It is put back before the
  // first assertion that can leave the test, so the static does not stay set for later tests.
  game::KeyBinds::gamepad = true;
  ResultsScreen* results = open();
  game::KeyBinds::gamepad = false;
  ASSERT_TRUE(results);
  EXPECT_EQ(ResultsScreenAccess::text(*results)->text, "Week Cleared!");
  // Finding the text at position 0 means that it starts with this. The letter rank and the key
  // help after it are left out of the comparison.
  EXPECT_EQ(ResultsScreenAccess::comboText(*results)->text.rfind(
                "Judgements:\nSicks - 10\nGoods - 4\nBads - 2\n\nCombo Breaks: 7\nHighest Combo: 92\n\n"
                "Score: 30100\nAccuracy: 95.46%\n",
                0),
            0u)
      << ResultsScreenAccess::comboText(*results)->text;
  EXPECT_EQ(ResultsScreenAccess::contText(*results)->text, "Press A to continue.");
  // The keyboard's ENTER is accepted although the prompt names the A button.
  press(RESULTS_ENTER);
  EXPECT_TRUE(dynamic_cast<game::MainMenuState*>(requested()));
  ASSERT_TRUE(gx::GxG::sound->music);
  // A music object alone is not enough: it must also have a sound loaded into it.
  EXPECT_NE(SoundAccess::_sound(*gx::GxG::sound->music), nullptr);
  // Leaving the screen drops the replay record and its flag, so that the next song is not started
  // as a replay.
  EXPECT_FALSE(game::songSetup().loadRep);
  EXPECT_FALSE(game::songSetup().rep);
}

TEST_F(ResultsTest, AcceptWithF1InOneFrameGoesOnAndTheTuneEndsWithTheScreen) {
  // A reference of the test's own, because the screen is read again after the game has left it.
  rt::Ref<ResultsScreen> results(open());
  ASSERT_TRUE(results);
  // Held apart from the screen for the same reason: the screen gives up its music, and the tune
  // must still be there to be asked whether it plays.
  rt::Ref<gx::GxSound> tune = ResultsScreenAccess::music(*results);
  ASSERT_TRUE(tune);
  // Waits up to 2 seconds for the tune to start. Without this the later check that it is silent
  // would also pass for a tune that never played.
  ASSERT_TRUE(stepUntil([&] { return tune->get_playing(); }, 2)) << ::testing::PrintToString(lines);
  // Set so that the reset on leaving can be seen.
  game::songSetup().loadRep = true;
  // Uses key() and not press(), which would step between the two keys. Both are down before the
  // single step, and had F1 won, a play state would be requested here.
  key(true, RESULTS_ENTER);
  key(true, F1);
  step();
  key(false, RESULTS_ENTER);
  key(false, F1);
  EXPECT_TRUE(dynamic_cast<game::FreeplayState*>(requested()));
  EXPECT_FALSE(game::songSetup().loadRep);
  EXPECT_FALSE(game::songSetup().rep);
  // Up to here the switch was only requested. The screen is torn down when it is carried out, so
  // the checks on the tune have to wait for it.
  stepUntil([&] { return current<game::FreeplayState>() != nullptr; });
  ASSERT_TRUE(current<game::FreeplayState>());
  EXPECT_FALSE(tune->get_playing());
  EXPECT_FALSE(ResultsScreenAccess::music(*results));
  // The tune must also be gone from the sound list, whose members may be null.
  EXPECT_FALSE(gx::GxG::sound->list->members && std::any_of(gx::GxG::sound->list->members->begin(),
                                                             gx::GxG::sound->list->members->end(),
                                                             [&](const auto& m) { return m.get() == tune.get(); }));
}

TEST_F(ResultsTest, F2PlaysTheSongAgainAtItsDifficultyOutsideStoryMode) {
  // Story mode, week 1 and the replay flag are set against what F2 should leave behind, so each
  // reset is visible. The difficulty of 2 is the one value that must survive.
  game::songSetup().isStoryMode = true;
  game::songSetup().storyWeek = 1;
  game::songSetup().loadRep = true;
  open();
  press(F2);
  EXPECT_TRUE(dynamic_cast<PlayState*>(requested()));
  EXPECT_FALSE(game::songSetup().isStoryMode);
  EXPECT_EQ(game::songSetup().storyDifficulty, 2);
  EXPECT_EQ(game::songSetup().storyWeek, 0);
  EXPECT_FALSE(game::songSetup().loadRep);
  EXPECT_FALSE(game::songSetup().rep);
  EXPECT_EQ(game::songSetup().song()->get("song").toString(), "Tutorial");
}

TEST_F(ResultsTest, F1PlaysTheReplayFileOfTheRecordAgain) {
  // The file's difficulty is 0 while the fixture's is 2, so the 0 expected below can only have
  // come from reading the file. The week of 3 is likewise there to be seen reset.
  ReplayAccess::path(*game::songSetup().rep) = writeReplay(
      "replay-Tutorial-time1.tolvaReplay",
      R"({"songName": "Tutorial", "songDiff": 0, "replayGameVer": "1.2", "songNotes": [], "songJudgements": []})");
  game::songSetup().storyWeek = 3;
  open();
  press(F1);
  EXPECT_TRUE(dynamic_cast<PlayState*>(requested()));
  EXPECT_TRUE(game::songSetup().loadRep);
  // Unlike the other exits, this one keeps a record and sets the flag, as the play state needs
  // both to run the replay.
  ASSERT_TRUE(game::songSetup().rep);
  EXPECT_EQ(game::songSetup().rep->path(), "replay-Tutorial-time1.tolvaReplay");
  EXPECT_EQ(game::songSetup().storyDifficulty, 0);
  EXPECT_EQ(game::songSetup().storyWeek, 0);
  EXPECT_FALSE(game::songSetup().isStoryMode);
}

TEST_F(ResultsTest, AChartThatCannotBeLoadedLeavesTheScreenAsItWas) {
  struct Case {
    const char* what;
    int32_t key;
    std::function<void()> prepare;
  };
  // Both keys that start a song are tried: F1 with a replay of an unknown song, with a missing
  // file and with no record, and F2 with a song that has no chart.
  const Case cases[] = {
      {"F1, an absent song", F1,
       [] {
         ReplayAccess::path(*game::songSetup().rep) = writeReplay("replay-x.tolvaReplay", R"({"songName": "Nowhere", "songDiff": 1})");
       }},
      {"F1, no replay file", F1, [] { ReplayAccess::path(*game::songSetup().rep) = "gone.tolvaReplay"; }},
      {"F1, no replay", F1, [] { game::songSetup().rep = nullptr; }},
      {"F2, an absent song", F2,
       [] {
         game::songSetup().song()->set("song", rt::Value("Nowhere"));
         game::songSetup().setSong(game::songSetup().song());  // read again
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // Held by reference, so the comparison below is about the same object and not an equal one. It
    // is null in the case without a replay, which must then stay null.
    rt::Ref<game::Replay> before = game::songSetup().rep;
    ResultsScreen* results = open();
    ASSERT_TRUE(results);
    // Cleared after opening, so the message looked for must come from the key press.
    lines.clear();
    press(c.key);
    // One more step than press() makes, so a switch that came a frame late would be noticed too.
    step();
    EXPECT_FALSE(requested());
    // The same object, so the screen was not closed and opened anew.
    EXPECT_EQ(screen(), results);
    EXPECT_EQ(game::songSetup().rep, before);
    EXPECT_FALSE(game::songSetup().loadRep);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("cannot be played") != std::string::npos; }));
    // The next key still works.
    press(RESULTS_ENTER);
    EXPECT_TRUE(dynamic_cast<game::FreeplayState*>(requested()));
    again();
  }
}

}  // namespace
}  // namespace gametest
