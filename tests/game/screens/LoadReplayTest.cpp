// The replay list over the working copy's replay folder: its rows and their
// order, the details of the selection, the week it hands to the play state,
// and the files it cannot play.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "game/data/Replay.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/OptionsMenu.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/LoadReplayStateAccess.h"

using gxtest::GameBaseAccess;

using gametest::LoadReplayStateAccess;

namespace gametest {
namespace {

namespace fs = std::filesystem;
using game::LoadReplayState;
using game::PlayState;

// Fills the replay folder with small files, opens the list over them, and checks what it shows and
// what it puts into the song setup. record() builds a replay's JSON text, write() stores it, and
// opened() enters a new list, so the files have to exist before opened() is called. Keys then move
// or accept the selection, and requested() gives the screen asked for, if there is one.
// songSetup() is shared state, so a loop that starts replays has to clear it between cases.
constexpr int32_t REPLAY_UP = gx::GxKey::UP, REPLAY_DOWN = gx::GxKey::DOWN, REPLAY_ENTER = gx::GxKey::ENTER, REPLAY_ESCAPE = gx::GxKey::ESCAPE;

// The version is pasted in as raw JSON and brings its own quotes: "\"1.1\"" becomes the string
// "1.1". The song goes between quotes unescaped, so it must not contain a quote or a backslash.
std::string record(const std::string& song, int diff, const std::string& version = "\"1.2\"") {
  return R"({"timestamp": "2026-01-02 03:04:05", "songName": ")" + song + R"(", "songDiff": )" +
         std::to_string(diff) + R"(, "replayGameVer": )" + version + R"(, "songNotes": [], "songJudgements": []})";
}

class LoadReplayTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    useGlyphAtlas();
    // Needed before write(), because an ofstream does not create missing folders.
    fs::create_directories(game::Replay::FOLDER);
  }
  static void write(const std::string& name, const std::string& text) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before a list is opened. Binary mode keeps the bytes as given.
    std::ofstream(fs::path(game::Replay::FOLDER) / name, std::ios::binary) << text;
  }
  LoadReplayState* opened() { return enter(rt::New<LoadReplayState>()); }
};

// Files are written in a different order from the one expected. Names compare by character code,
// where 'Z' (90) comes before 'a' (97), so Zed leads.
TEST_F(LoadReplayTest, RowsAreInCodeOrderLabelledByNameAndDifficulty) {
  write("replay-abc-time5.tolvaReplay", record("abc", 1));
  write("replay-Zed-time3.tolvaReplay", record("Zed", 0));
  // Has no "time" in its name, so the label keeps the whole name and adds " HARD" for difficulty
  // 2.
  write("whole name", record("x", 2));
  // Difficulties 3 and -1 lie outside 0 to 2. They give an empty difficulty name, and the label
  // ends in the space that would have preceded it.
  write("replay-hi-time1", record("hi", 3));
  write("replay-lo-time1", record("lo", -1));
  LoadReplayState* list = opened();
  ASSERT_TRUE(list);
  EXPECT_EQ(LoadReplayStateAccess::actualNames(*list),
            (std::vector<std::string>{"replay-Zed-time3.tolvaReplay", "replay-abc-time5.tolvaReplay", "replay-hi-time1",
                                      "replay-lo-time1", "whole name"}));
  EXPECT_EQ(LoadReplayStateAccess::controlsStrings(*list),
            (std::vector<std::string>{"replay-Zed- EASY", "replay-abc- NORMAL", "replay-hi- ", "replay-lo- ",
                                      "whole name HARD"}));
  EXPECT_EQ(LoadReplayStateAccess::grpControls(*list)->length, 5);
  // The label is cut at the first "time", not the last: "a-time-b-time" leaves "a-", and
  // difficulty 2 adds " HARD".
  EXPECT_EQ(LoadReplayState::rowLabel("a-time-b-time", 2), "a- HARD");
}

// Both files name the same song and difficulty, so the version alone decides which one may start.
TEST_F(LoadReplayTest, TheDetailsNameTheVersionAndAnOutdatedReplayCannotStart) {
  write("replay-a-time1", record("Tutorial", 1));
  write("replay-b-time1", record("Tutorial", 1, "\"1.1\""));
  LoadReplayState* list = opened();
  ASSERT_TRUE(list);
  EXPECT_EQ(LoadReplayStateAccess::poggerDetails(*list)->text,
            "Replay Details - \nDate Created: 2026-01-02 03:04:05\nSong: Tutorial\nReplay Version: 1.2 (Latest)\n");
  press(REPLAY_DOWN);
  step();
  EXPECT_EQ(LoadReplayStateAccess::poggerDetails(*list)->text,
            "Replay Details - \nDate Created: 2026-01-02 03:04:05\nSong: Tutorial\n"
            "Replay Version: 1.1 (OUTDATED not useable!)\n");
  press(REPLAY_ENTER);
  // A refused accept must leave no trace: no screen is requested, and neither rep nor loadRep is
  // set for a later song to pick up.
  EXPECT_FALSE(requested());
  EXPECT_FALSE(game::songSetup().rep);
  EXPECT_FALSE(game::songSetup().loadRep);
}

TEST_F(LoadReplayTest, EveryMoveWrapsAndPlaysTheScrollSound) {
  // Three rows make both wraps visible: UP from 0 gives 2, and DOWN from 2 gives 0.
  for (const char* name : {"a", "b", "c"}) write(name, record("Tutorial", 1));
  // Taken before the list is made, since creating it already opens one sound.
  const int32_t before = audio->opened();
  LoadReplayState* list = opened();
  ASSERT_TRUE(list);
  EXPECT_EQ(audio->opened() - before, 1);  // the first selection's, from create
  const struct {
    int32_t key;
    int32_t selected;
  } moves[] = {{REPLAY_UP, 2}, {REPLAY_DOWN, 0}, {REPLAY_DOWN, 1}, {REPLAY_UP, 0}};
  // Starts at 1 for the sound from creation. Each move must add exactly one, whether it wraps or
  // not.
  int32_t sounds = 1;
  for (const auto& m : moves) {
    tap(m.key);
    EXPECT_EQ(LoadReplayStateAccess::curSelected(*list), m.selected);
    EXPECT_EQ(audio->opened() - before, ++sounds);
  }
}

TEST_F(LoadReplayTest, AcceptPlaysTheReplayInTheWeekOfItsSong) {
  struct Case {
    const char* song;
    int diff;
    int32_t week;
  } cases[] = {{"Bopeebo", 2, 2}, {"Senpai", 0, 6}, {"Tutorial", 1, 0}, {"Conflict", 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.song);
    // With the folder emptied, the case's file is the sole row, so ENTER accepts it without moving
    // the selection.
    fs::remove_all(game::Replay::FOLDER);
    fs::create_directories(game::Replay::FOLDER);
    write(std::string("replay-") + c.song + "-time1.tolvaReplay", record(c.song, c.diff));
    // Set to true first, so that the false expected below can only come from accepting the replay.
    game::songSetup().isStoryMode = true;
    LoadReplayState* list = opened();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getWeekNumbFromSong(c.song), c.week);
    press(REPLAY_ENTER);
    EXPECT_TRUE(dynamic_cast<PlayState*>(requested()));
    EXPECT_TRUE(game::songSetup().loadRep);
    ASSERT_TRUE(game::songSetup().rep);
    // path() holds the bare file name, without the folder.
    EXPECT_EQ(game::songSetup().rep->path(), std::string("replay-") + c.song + "-time1.tolvaReplay");
    EXPECT_EQ(game::songSetup().storyWeek, c.week);
    EXPECT_EQ(game::songSetup().storyDifficulty, c.diff);
    EXPECT_FALSE(game::songSetup().isStoryMode);
    // Shows that the chart loaded is that of the song named in the record.
    EXPECT_EQ(game::songSetup().song()->get("song").toString(), c.song);
    // Not into the song: another screen first.
    GameBaseAccess::_requestedState(*gx::GxG::game) = nullptr;
    // Without clearing these two, the next case's checks of loadRep and rep could pass on values
    // left by this one.
    game::songSetup().loadRep = false;
    game::songSetup().rep = nullptr;
  }
}

// Files the list cannot play: each is listed (or the list is empty), accept
// leaves the screen as it was, and BACK still returns to the options screen.
// A file that cannot be read shows the reader's reason (not a made-up
// record's song and today's date) and says it cannot be read.
TEST_F(LoadReplayTest, BrokenFilesAreListedAndTheNextKeyStillWorks) {
  // What ENTER adds to the log and the details: nothing at all, the missing chart, or the
  // unreadable replay.
  enum class Said { Nothing, NoChart, Unreadable };
  // make() puts the folder into the state under test. label is the one row expected, and a null
  // details means that the text before ENTER is not compared.
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* label;
    Said said;
    const char* details;  // for an unreadable file
  };
  // The truncated file keeps 40 characters of record(). The timestamp field with its comma and
  // space takes 37, which leaves the opening quote and "so" of "songName", hence the error at
  // column 41; reordering the fields in record() would change that message. A difficulty given as
  // text is read as 0, so the "wrong types" row says EASY.
  const Case cases[] = {
      {"no folder", [] { fs::remove_all(game::Replay::FOLDER); }, "No Replays...", Said::Nothing, nullptr},
      {"empty folder", [] {}, "No Replays...", Said::Nothing, nullptr},
      {"empty file", [] { write("replay-e-time1", ""); }, "replay-e- ", Said::Unreadable,
       "Replay Details - \nCannot be read: invalid JSON at line 1, column 1 (syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal)\n"},
      {"truncated", [] { write("replay-t-time1", record("Tutorial", 2).substr(0, 40)); }, "replay-t- ",
       Said::Unreadable,
       "Replay Details - \nCannot be read: invalid JSON at line 1, column 41 (syntax error while parsing object key - "
       "invalid string: missing closing quote; last read: '\"so'; expected string literal)\n"},
      {"wrong types",
       [] { write("replay-w-time1", R"({"songName": 5, "songDiff": "hard", "replayGameVer": [1], "timestamp": {}})"); },
       "replay-w- EASY", Said::Nothing, nullptr},
      {"other version", [] { write("replay-v-time1", record("Tutorial", 0, "\"1.0\"")); }, "replay-v- EASY",
       Said::Nothing, nullptr},
      {"version missing", [] { write("replay-m-time1", R"({"songName": "Tutorial", "songDiff": 1})"); },
       "replay-m- NORMAL", Said::Nothing, nullptr},
      {"absent song", [] { write("replay-a-time1", record("Nowhere", 1)); }, "replay-a- NORMAL", Said::NoChart,
       nullptr},
      {"subfolder", [] { fs::create_directories(fs::path(game::Replay::FOLDER) / "replay-d-time1"); }, "replay-d- ",
       Said::Unreadable, "Replay Details - \nCannot be read: cannot read the replay file replay-d-time1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(game::Replay::FOLDER);
    fs::create_directories(game::Replay::FOLDER);
    // Runs after the folder has been made again, which lets the "no folder" case remove it.
    c.make();
    LoadReplayState* list = opened();
    ASSERT_TRUE(list);
    // An empty list also has one row, its "No Replays..." line, so the size is 1 in all these
    // cases and index 0 below is valid.
    ASSERT_EQ(LoadReplayStateAccess::controlsStrings(*list).size(), 1u);
    EXPECT_EQ(LoadReplayStateAccess::controlsStrings(*list)[0], c.label);
    // Kept from before ENTER as the baseline: a refusal may append to this text but not replace
    // it.
    const std::string details = LoadReplayStateAccess::poggerDetails(*list)->text;
    if (c.details) EXPECT_EQ(details, c.details);
    // Emptied so that the count below covers just the lines from ENTER and the step after it.
    lines.clear();
    press(REPLAY_ENTER);
    EXPECT_FALSE(requested());
    EXPECT_FALSE(game::songSetup().rep);
    EXPECT_FALSE(game::songSetup().loadRep);
    step();
    const auto named = std::count_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("cannot be played") != std::string::npos;
    });
    const std::string after = LoadReplayStateAccess::poggerDetails(*list)->text;
    switch (c.said) {
      case Said::Nothing:
        // Empty lists and replays of another or no usable version are refused without a log line,
        // and the details stay as they were.
        EXPECT_EQ(named, 0);
        EXPECT_EQ(after, details);
        break;
      case Said::NoChart:
        EXPECT_EQ(named, 1);
        // The message is added after the details, whose closing line break puts it on a line of
        // its own.
        EXPECT_EQ(after, details + "Cannot be played: the chart was not found.");
        break;
      case Said::Unreadable:
        EXPECT_EQ(named, 1);
        EXPECT_EQ(after, details + "Cannot be played: the replay cannot be read.");
        break;
    }
    // Sent after the refused ENTER to show that the list still takes keys and can be left.
    press(REPLAY_ESCAPE);
    EXPECT_TRUE(dynamic_cast<game::OptionsMenu*>(requested()));
    // Lets the requested options screen take over before the next case opens a new list.
    step();
  }
}

}  // namespace
}  // namespace gametest
