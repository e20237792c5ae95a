// The title screen over the shipped content, stepped headless with the fake
// audio clock as the music's clock: the per-visit set-up and the once-per-run
// work, the intro by beat, later visits, the intro text file, and ENTER up to
// the main menu behind the version check's outcome.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "game/data/Conductor.h"
#include "game/data/PlayerSettings.h"
#include "game/data/SavedSetting.h"
#include "game/screens/Alphabet.h"
#include "game/screens/Boot.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "runtime/Reflect.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/AlphabetAccess.h"
#include "tests/game/screens/access/TitleStateAccess.h"

using gametest::AlphabetAccess;
using gametest::MusicBeatStateAccess;
using gametest::TitleStateAccess;

namespace {

using game::TitleState;

constexpr int32_t ENTER = gx::GxKey::ENTER;

// The helpers drive one title screen at a time and read its state through the access classes; the
// recorded lines, calls and held version checks come from the ScreensTest fixture.
class TitleTest : public gametest::ScreensTest {
 protected:
  // Enters a fresh title screen and checks that it became the current one. The pointer handed back
  // is raw and the local reference ends here, so use it only while that visit lasts.
  TitleState* visit() {
    rt::Ref<TitleState> t = rt::New<TitleState>();
    TitleState* now = enter(t);
    EXPECT_EQ(now, t.get());
    return now;
  }
  // Steps until the intro has been built (the 1-second wait).
  void untilIntro(TitleState& t) {
    // The logo stays null until the intro is built, so it marks the end of the wait; the limit of
    // 3 leaves room above the one second.
    stepUntil([&] { return TitleStateAccess::logoBl(t) != nullptr; }, 3);
  }
  // Collects the text of each Alphabet row in group order and skips other members. A missing group
  // or member list counts as no rows, so this can be called before the intro is built.
  static std::vector<std::string> shown(TitleState& t) {
    std::vector<std::string> texts;
    if (!TitleStateAccess::textGroup(t) || !TitleStateAccess::textGroup(t)->members) return texts;
    for (const auto& m : *TitleStateAccess::textGroup(t)->members)
      if (auto* a = dynamic_cast<game::Alphabet*>(m.get())) texts.push_back(AlphabetAccess::text(*a));
    return texts;
  }
  // Unlike shown(), this needs an existing text group whose members are all Alphabet rows. Call it
  // only once shown() has reported a change.
  static std::vector<double> shownY(TitleState& t) {
    std::vector<double> ys;
    for (const auto& m : *TitleStateAccess::textGroup(t)->members)
      ys.push_back(dynamic_cast<game::Alphabet*>(m.get())->y);
    return ys;
  }
  // What the intro shows at each beat it changes on, up to the title.
  std::vector<std::pair<int32_t, std::vector<std::string>>> introByBeat(TitleState& t) {
    std::vector<std::pair<int32_t, std::vector<std::string>>> seen;
    std::vector<std::string> last;
    // Only changes are recorded. Because last starts empty, the blank start adds no entry, while a
    // later clearing adds one with an empty list. The skip is tested after recording, so a change
    // made in the final step still counts.
    stepUntil([&] {
      std::vector<std::string> now = shown(t);
      if (now != last) seen.emplace_back(MusicBeatStateAccess::curBeat(t), now);
      last = now;
      return TitleStateAccess::skippedIntro(t);
    });
    return seen;
  }
  // The field is looked up by its name at run time, so renaming it in the camera shows up here as
  // a failing test and not as a build error.
  double flashDuration() { return rt::field(rt::Value(gx::GxG::camera), "_fxFlashDuration").asNumber(); }
  bool isMember(gx::GxGroup& state, const gx::GxBasic* m) {
    return state.members && std::any_of(state.members->begin(), state.members->end(),
                                        [&](const rt::Ref<gx::GxBasic>& b) { return b.get() == m; });
  }
  size_t count(const std::vector<std::string>& log, const std::string& entry) {
    return size_t(std::count(log.begin(), log.end(), entry));
  }
  // Matches only the end of a log line, so whatever precedes the ": " doesn't matter.
  bool traced(const std::string& line) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(": " + line); });
  }
};

TEST_F(TitleTest, EveryVisitSetsUpAndOnlyTheFirstStartsPresence) {
  const auto replays = std::filesystem::current_path() / "assets" / "replays";
  // Removing the folder first means that the visit itself must create it for the check below to
  // pass.
  std::filesystem::remove_all(replays);
  std::vector<size_t> helloAt;
  for (int i = 0; i < 3; ++i) {
    // The log is cleared for each visit but calls is not, so the count after the loop covers all
    // three visits.
    lines.clear();
    TitleState* t = visit();
    ASSERT_TRUE(t);
    // The set-up's lines in their order: the asset count, then "hello".
    auto loaded = std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.ends_with(" assets (DEFAULT)"); });
    auto hello = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(": hello"); });
    ASSERT_NE(loaded, lines.end());
    ASSERT_NE(hello, lines.end());
    // Both iterators point into the same unchanged log, so comparing them compares the positions
    // of the two lines.
    EXPECT_LT(loaded, hello);
    EXPECT_TRUE(std::filesystem::is_directory(replays));
    EXPECT_TRUE(game::PlayerSettings::player1);
    EXPECT_EQ(gx::GxG::save->name.toString(), "bopline");
    EXPECT_EQ(gx::GxG::save->path.toString(), "oakbiscuit77");
    EXPECT_FALSE(game::settingMissing("flashing"));  // the defaults are in
    EXPECT_EQ(TitleStateAccess::curWacky(*t).size() >= 1, true);
    untilIntro(*t);
    // Presence starts before "hello" on the first visit only.
    if (i == 0) {
      EXPECT_EQ(calls.front(), "initialize");
    }
  }
  EXPECT_EQ(count(calls, "initialize"), 1u);
  // The exit listener was added once: one shutdown at the application's exit.
  app->quit(0);
  // Quitting was requested beforehand, so exec() returns instead of looping and the exit listener
  // runs on the way out.
  app->exec();
  EXPECT_EQ(count(calls, "shutdown"), 1u);
}

TEST_F(TitleTest, AReplaysFolderThatCannotBeMadeIsOneLine) {
  const auto replays = std::filesystem::current_path() / "assets" / "replays";
  std::filesystem::remove_all(replays);
  // A plain file now occupies the folder's path, so the directory can't be created. The temporary
  // stream closes at the end of this statement, which puts the file in place before the visit.
  std::ofstream(replays) << "in the way";
  lines.clear();
  ASSERT_TRUE(visit());
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("replays folder") != std::string::npos; }),
            1);
  std::filesystem::remove(replays);
}

TEST_F(TitleTest, FirstVisitShowsTheIntroByBeatThenTheTitle) {
  // With the watermark off, beats 5 and 7 show the partnership lines and the sprite; the next test
  // covers the other setting.
  setSetting("watermark", rt::Value(false));
  TitleState* t = visit();
  // One second of black: nothing is built yet.
  run(0.9);
  EXPECT_EQ(t->length, 0);
  EXPECT_FALSE(gx::GxG::sound->music);
  untilIntro(*t);
  ASSERT_TRUE(gx::GxG::sound->music);
  EXPECT_TRUE(TitleState::initialized);
  EXPECT_EQ(game::Conductor::bpm, 102);
  EXPECT_FALSE(TitleStateAccess::skippedIntro(*t));
  EXPECT_FALSE(TitleStateAccess::ngSpr(*t)->visible);
  // No entry transition on this first screen; the defaults exist from now on.
  ASSERT_TRUE(gx::GxTransitionableState::defaultTransIn);
  EXPECT_EQ(gx::GxTransitionableState::defaultTransIn->duration, 1);
  EXPECT_EQ(gx::GxTransitionableState::defaultTransOut->duration, 0.7);
  EXPECT_EQ(gx::GxTransitionableState::defaultTransIn->direction->y, -1);
  EXPECT_EQ(gx::GxTransitionableState::defaultTransOut->direction->y, 1);
  EXPECT_TRUE(t->transIn == gx::GxTransitionableState::defaultTransIn);

  const auto& wacky = TitleStateAccess::curWacky(*t);
  // An intro line may have a single part. The screen still adds a second row at beat 11, with
  // empty text, so the expected value falls back to "".
  const std::string w0 = wacky[0], w1 = wacky.size() > 1 ? wacky[1] : "";
  std::vector<std::string> credits = TitleState::CREDITS;
  std::vector<std::string> cool = credits;
  cool.push_back("are pretty cool");
  bool portalShownAt7 = false;
  std::vector<std::pair<int32_t, std::vector<std::string>>> seen;
  std::vector<std::string> last;
  // This records changes as introByBeat() does, but also checks positions and the sprite at the
  // moment of each change. The sprite's visibility has to be sampled at beat 7 because it is
  // hidden again at beat 8.
  stepUntil([&] {
    std::vector<std::string> now = shown(*t);
    if (now != last) {
      seen.emplace_back(MusicBeatStateAccess::curBeat(*t), now);
      std::vector<double> ys = shownY(*t);
      // Rows start at 200 and are 60 apart, so three rows stand at 200, 260 and 320.
      for (size_t i = 0; i < ys.size(); ++i)
        EXPECT_EQ(ys[i], double(i) * 60 + 200) << MusicBeatStateAccess::curBeat(*t) << " line " << i;
      if (MusicBeatStateAccess::curBeat(*t) == 7) portalShownAt7 = TitleStateAccess::ngSpr(*t)->visible;
      if (MusicBeatStateAccess::curBeat(*t) == 8) {
        EXPECT_FALSE(TitleStateAccess::ngSpr(*t)->visible);
      }
    }
    last = now;
    return TitleStateAccess::skippedIntro(*t);
  });
  using Shown = std::vector<std::pair<int32_t, std::vector<std::string>>>;
  // Beats 2, 6 and 10 are missing because the text doesn't change on them. Beat 16 is missing too:
  // skipping the intro leaves the last three rows in the text group, so no change is seen.
  EXPECT_EQ(seen, (Shown{{1, credits},
                         {3, cool},
                         {4, {}},
                         {5, {"In Partnership", "with"}},
                         {7, {"In Partnership", "with", "Portalia"}},
                         {8, {}},
                         {9, {w0}},
                         {11, {w0, w1}},
                         {12, {}},
                         {13, {"Your soul"}},
                         {14, {"Your soul", "is"}},
                         {15, {"Your soul", "is", "forfeit"}}}));
  EXPECT_TRUE(portalShownAt7);
  EXPECT_EQ(MusicBeatStateAccess::curBeat(*t), 16);
  // Beat 16 is about 9.4 s into the music.
  EXPECT_NEAR(gx::GxG::sound->music->get_time(), 16 * 60000.0 / 102, 40);
  EXPECT_EQ(flashDuration(), 4);
  EXPECT_FALSE(isMember(*t, TitleStateAccess::credGroup(*t).get()));
  EXPECT_FALSE(isMember(*t, TitleStateAccess::ngSpr(*t).get()));
}

TEST_F(TitleTest, WatermarksChangeBeatsFiveAndSeven) {
  setSetting("watermark", rt::Value(true));
  TitleState* t = visit();
  untilIntro(*t);
  auto seen = introByBeat(*t);
  ASSERT_GE(seen.size(), 5u);
  // Entries are indexed by change, not by beat: 0 to 4 stand for beats 1, 3, 4, 5 and 7. With the
  // watermark on, beat 7 adds two rows at once.
  EXPECT_EQ(seen[3], (std::pair<int32_t, std::vector<std::string>>{5, {"Tolva Engine", "by"}}));
  EXPECT_EQ(seen[4], (std::pair<int32_t, std::vector<std::string>>{
                         7, {"Tolva Engine", "by", "TolvaDeveloper", "also pretty cool"}}));
}

TEST_F(TitleTest, LaterVisitsShowTheTitleAtOnceAndKeepTheMusic) {
  TitleState* first = visit();
  untilIntro(*first);
  run(1);
  // Holding a reference keeps the first sound alive, so the pointer comparison below can't match a
  // new sound placed at the same address.
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  const double at = music->get_time();
  // The music must be well under way here; otherwise the later check that its time went on could
  // not tell continued play from a restart.
  ASSERT_GT(at, 500);
  TitleState* second = visit();
  // The new screen fades in through the defaults.
  EXPECT_TRUE(second->transIn == gx::GxTransitionableState::defaultTransIn);
  EXPECT_EQ(second->transOut->duration, 0.7);
  untilIntro(*second);
  EXPECT_TRUE(TitleStateAccess::skippedIntro(*second));
  EXPECT_EQ(flashDuration(), 4);
  EXPECT_EQ(gx::GxG::sound->music.get(), music.get());
  EXPECT_TRUE(music->get_playing());
  EXPECT_GT(music->get_time(), at);
  EXPECT_TRUE(shown(*second).empty());
}

TEST_F(TitleTest, IntroTextSplitsAtLineFeedsAndDoubleDashes) {
  using Lines = std::vector<std::vector<std::string>>;
  struct Case {
    const char* text;
    Lines lines;
  };
  // Line feeds separate lines and "--" separates parts, with nothing trimmed: "x--y\nz\n" gives
  // {x, y}, {z} and, after the last line feed, a line with one empty part. A carriage return stays
  // in its part. Even empty text yields one line with one part, so the first part of a line can be
  // read without a check.
  for (const Case& c : {Case{"a--b--c", {{"a", "b", "c"}}}, Case{"a", {{"a"}}}, Case{"a\r\n", {{"a\r"}, {""}}},
                        Case{"x--y\nz\n", {{"x", "y"}, {"z"}, {""}}}, Case{"", {{""}}},
                        Case{"--", {{"", ""}}}, Case{"\xC3\xA9--\xC3\xA8", {{"\xC3\xA9", "\xC3\xA8"}}}})
    EXPECT_EQ(TitleState::splitIntroText(c.text), c.lines) << c.text;
}

TEST_F(TitleTest, AOneLineIntroShowsItsTwoPartsAndAMissingFileOneEmptyLine) {
  // With a single line in the file, the line the screen picks is known in advance.
  addText("assets/data/introText.txt", "first--second--third");
  TitleState* t = visit();
  EXPECT_EQ(TitleStateAccess::curWacky(*t), (std::vector<std::string>{"first", "second", "third"}));
  untilIntro(*t);
  auto seen = introByBeat(*t);
  ASSERT_GE(seen.size(), 8u);
  // Entries 6 and 7 are the changes at beats 9 and 11. The third part is kept in curWacky but
  // doesn't appear in either.
  EXPECT_EQ(seen[6].second, (std::vector<std::string>{"first"}));
  EXPECT_EQ(seen[7].second, (std::vector<std::string>{"first", "second"}));
  gx::GxG::sound->music->stop();
  // The reset makes the next visit count as the first of a run; without it the title would come up
  // at once and no intro beats would be recorded.
  game::resetScreens();
  addText("assets/data/introText.txt", "alone");
  t = visit();
  untilIntro(*t);
  seen = introByBeat(*t);
  ASSERT_GE(seen.size(), 8u);
  EXPECT_EQ(seen[7].second, (std::vector<std::string>{"alone", ""}));

  platform::Assets::unregister("assets/data/introText.txt");
  lines.clear();
  // The screen is built but not entered, and the reader is called directly, so the missing file is
  // tested without running the intro.
  auto missing = rt::New<TitleState>();
  EXPECT_EQ(missing->getIntroTextShit(), (std::vector<std::vector<std::string>>{{""}}));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("introText") != std::string::npos; }),
            1);
}

TEST_F(TitleTest, EnterConfirmsOnceAndTheMenuWaitsForTheVersionCheck) {
  setSetting("flashing", rt::Value(true));
  TitleState* t = visit();
  // Before the intro, ENTER does nothing.
  tap(ENTER);
  EXPECT_FALSE(TitleStateAccess::skippedIntro(*t));
  untilIntro(*t);
  tap(ENTER);  // skips the intro
  EXPECT_TRUE(TitleStateAccess::skippedIntro(*t));
  EXPECT_FALSE(TitleStateAccess::transitioning(*t));
  // From here the fixture keeps the version check unanswered until the test delivers an outcome
  // through versionChecks.
  holdVersion = true;
  // Cleared first so that the check below proves that the confirming ENTER sets it.
  game::MainMenuState::firstStart = false;
  const int32_t soundsBefore = gx::GxG::sound->list->length;
  tap(ENTER);  // confirms
  EXPECT_TRUE(TitleStateAccess::transitioning(*t));
  EXPECT_TRUE(game::MainMenuState::firstStart);
  EXPECT_EQ(*TitleStateAccess::titleText(*t)->animation->get_curAnim()->name, "press");
  EXPECT_EQ(gx::GxG::sound->list->length - soundsBefore, 1);
  bool confirmAt07 = false;
  // The sound list has grown by one; this looks for a sound that is playing at volume 0.7, the
  // confirm sound's level.
  for (const auto& m : *gx::GxG::sound->list->members)
    if (auto* s = dynamic_cast<gx::GxSound*>(m.get()); s && s->get_volume() == 0.7 && s->get_playing()) confirmAt07 = true;
  EXPECT_TRUE(confirmAt07);
  tap(ENTER);  // ignored
  // The check starts two seconds after the confirm, so 1.9 stops just short of it and the next 0.2
  // goes past it.
  run(1.9);
  EXPECT_TRUE(calls.empty() || std::find(calls.begin(), calls.end(), "version check") == calls.end());
  run(0.2);
  EXPECT_EQ(count(calls, "version check"), 1u);
  // Held back: the title stays, keeps drawing and ignores ENTER.
  for (int i = 0; i < 30; ++i) step();
  tap(ENTER);
  EXPECT_EQ(current<TitleState>(), t);
  ASSERT_EQ(versionChecks.size(), 1u);
  // A failed check still opens the menu; its message only ends up in the log as an "error: " line.
  versionChecks[0]->arrive(game::VersionOutcome{game::VersionOutcome::Kind::Failure, "no network"});
  ASSERT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }, 3));
  EXPECT_TRUE(traced("error: no network"));
  run(1);
  EXPECT_EQ(count(calls, "presence In the Menus"), 1u);
  EXPECT_EQ(count(calls, "version check"), 1u);
}

TEST_F(TitleTest, FlashingOffKeepsThePromptIdle) {
  setSetting("flashing", rt::Value(false));
  TitleState* t = visit();
  untilIntro(*t);
  // Skipping directly leaves the following ENTER as the confirm, where a first ENTER would only
  // have skipped the intro.
  t->skipIntro();
  tap(ENTER);
  EXPECT_TRUE(TitleStateAccess::transitioning(*t));
  EXPECT_EQ(*TitleStateAccess::titleText(*t)->animation->get_curAnim()->name, "idle");
  ASSERT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }, 4));
}

TEST_F(TitleTest, SavedWeekUnlocksOnlyOpenTheFirstWeek) {
  auto& weeks = game::StoryMenuState::weekUnlocked;
  struct Case {
    std::vector<bool> before, after;
    bool saved;
  };
  // The saved array only has to exist; its own value {false} is not copied. The two-entry list
  // gains a true at the front, giving {true, false, true}, while the five-entry list keeps its
  // length and has its first entry set. Without a saved value the list stays as it was.
  for (const Case& c : {Case{{false, true}, {true, false, true}, true}, Case{{false, false, false, false, true},
                                                                             {true, false, false, false, true}, true},
                        Case{{false, true}, {false, true}, false}}) {
    weeks = c.before;
    if (c.saved)
      setSetting("weekUnlocked", rt::Value(rt::newArray({rt::Value(false)})));
    else
      removeSetting("weekUnlocked");
    // Each case needs its own visit, since the unlock list is adjusted during the screen's set-up,
    // on later visits as well as the first.
    TitleState* t = visit();
    ASSERT_TRUE(t);
    EXPECT_EQ(weeks, c.after);
  }
}

}  // namespace
