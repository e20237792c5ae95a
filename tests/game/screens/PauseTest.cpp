// The pause overlay over a running song: opened by name when the window
// loses focus, its menu, the per-song offset file it renames, and the three
// ways out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <set>

#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Song.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayState.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/PauseSubState.h"
#include "platform/storage/RenameNoReplace.h"
#include "runtime/ClassBuilder.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/screens/ScreensFixture.h"
#include "tests/game/screens/access/PauseSubStateAccess.h"

using gametest::PauseSubStateAccess;

namespace gametest {

// A script host that counts its deaths.
class PauseScriptHost : public LuaProbe {
  GX_CLASS(PauseScriptHost, LuaProbe)
 public:
  // Static because leaving the song clears PlayState::luaModchart, so the count must outlive the
  // host. SetUp zeroes it, and the exit test does so again for each case.
  static int deaths;
  void construct() {}
  void die() override { ++deaths; }
};
int PauseScriptHost::deaths = 0;

// A video player by its flags: pause sets paused.
class PauseVideo : public rt::Object {
  GX_CLASS(PauseVideo, rt::Object)
 public:
  bool paused = false;
  bool stopped = false;
  bool ended = false;
  // Counted as well as flagged, so a test can tell one pause from several.
  int pauses = 0;
  void construct() {}
  void pause() {
    paused = true;
    ++pauses;
  }
  void stop() { stopped = true; }
};
// The class derives from plain rt::Object, so its flags and methods are registered here to be
// reachable by name.
GX_DEFINE_CLASS(PauseVideo, "gametest.PauseVideo") {
  c.field("paused", &PauseVideo::paused)
      .field("stopped", &PauseVideo::stopped)
      .field("ended", &PauseVideo::ended)
      .method("pause", &PauseVideo::pause)
      .method("stop", &PauseVideo::stop)
      .constructor<>();
}
GX_DEFINE_CLASS(PauseScriptHost, "gametest.PauseScriptHost") {
  c.method("die", &PauseScriptHost::die).constructor<>();
}

namespace {

namespace fs = std::filesystem;
using game::PauseSubState;
using game::PlayState;
using gxtest::Log;

constexpr int32_t UP = gx::GxKey::UP, DOWN = gx::GxKey::DOWN, LEFT = gx::GxKey::LEFT, RIGHT = gx::GxKey::RIGHT,
                  ENTER = gx::GxKey::ENTER;

class PauseTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    useGlyphAtlas();
    PauseScriptHost::deaths = 0;
  }
  // A test may leave its own video in GlobalVideo's statics. They are cleared before the base
  // tear-down so the next test doesn't inherit it.
  void TearDown() override {
    game::GlobalVideo::resetStatics();
    ScreensTest::TearDown();
  }

  // The song running, then paused as a lost focus pauses it.
  PauseSubState* paused(const std::string& song = "bopeebo") {
    // The song name serves as both arguments. Each call starts a fresh PlayState and replaces
    // play, so pointers from an earlier call shouldn't be used afterwards. Null means that the
    // song did not start or no pause overlay opened, which is why callers assert the result first.
    game::songSetup().setSong(game::Song::loadFromJson(song, song));
    play = enterPlay();
    if (!play) return nullptr;
    play->focusOut();
    step();
    return pause();
  }
  // As a menu starts a song: through the loading helper (the week's library).
  rt::Ref<PlayState> enterPlay() {
    // The helper answers with a general state, and the cast gives null if that is not a PlayState.
    rt::Ref<gx::GxState> next = game::LoadingState::getNextState(rt::New<PlayState>());
    return enter(rt::Ref<PlayState>(dynamic_cast<PlayState*>(next.get())));
  }
  PauseSubState* pause() { return play ? dynamic_cast<PauseSubState*>(play->subState.get()) : nullptr; }

  static std::set<std::string> offsetFiles(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code error;
    // With the error code, a missing folder gives an empty set instead of an exception.
    for (const auto& e : fs::directory_iterator(folder, error))
      if (e.path().extension() == ".offset") names.insert(e.path().filename().string());
    return names;
  }

  // The alpha of each row, in order.
  static std::vector<double> rowAlphas(PauseSubState& p) {
    std::vector<double> alphas;
    for (const auto& m : *PauseSubStateAccess::grpMenuShit(p)->members)
      if (auto* row = dynamic_cast<game::Alphabet*>(m.get())) alphas.push_back(row->alpha);
    return alphas;
  }

  // Keeps the song's state alive after a switch, so a test can still compare against it.
  rt::Ref<PlayState> play;
};

TEST_F(PauseTest, OpensByNameWithThreeEntriesOverTheHudCamera) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  EXPECT_EQ(PauseSubStateAccess::menuItems(*p), (std::vector<std::string>{"Resume", "Restart Song", "Exit to menu"}));
  EXPECT_EQ(PauseSubStateAccess::grpMenuShit(*p)->length, 3);
  EXPECT_EQ(rowAlphas(*p), (std::vector<double>{1, 0.6, 0.6}));
  ASSERT_TRUE(p->get_cameras());
  // The overlay must use the last camera in the list.
  EXPECT_EQ(p->get_cameras()->get(0).as<gx::GxCamera>(), gx::GxG::cameras->list.back().get());
  EXPECT_EQ(PauseSubStateAccess::perSongOffset(*p)->text,
            "Additive Offset (Left, Right): 0 - Description - Adds value to global offset, per song.");
  ASSERT_TRUE(PauseSubStateAccess::pauseMusic(*p));
  // The tune starts silent and fades in slowly: the volume is about 0 at first and about 0.01
  // after run(1).
  EXPECT_NEAR(PauseSubStateAccess::pauseMusic(*p)->get_volume(), 0, 1e-3);
  run(1);
  EXPECT_NEAR(PauseSubStateAccess::pauseMusic(*p)->get_volume(), 0.01, 1e-3);
}

TEST_F(PauseTest, SelectionWrapsBothWays) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  tap(UP);
  EXPECT_EQ(PauseSubStateAccess::curSelected(*p), 2);
  EXPECT_EQ(rowAlphas(*p), (std::vector<double>{0.6, 0.6, 1}));
  tap(DOWN);
  EXPECT_EQ(PauseSubStateAccess::curSelected(*p), 0);
}

TEST_F(PauseTest, ThreeRightsRenameTheOffsetFileAndDropResume) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  const fs::path folder = "assets/data/bopeebo";
  // The file name itself holds the offset, so the test needs a known start: three rights take 0 to
  // 3 and rename 0.offset to 3.offset.
  ASSERT_EQ(offsetFiles(folder), (std::set<std::string>{"0.offset"}));
  for (int i = 0; i < 3; ++i) tap(RIGHT);
  EXPECT_EQ(offsetFiles(folder), (std::set<std::string>{"3.offset"}));
  EXPECT_EQ(game::SongClock::songOffset, 3);
  EXPECT_EQ(PauseSubStateAccess::perSongOffset(*p)->text,
            "Additive Offset (Left, Right): 3 - Description - Adds value to global offset, per song.");
  EXPECT_EQ(PauseSubStateAccess::menuItems(*p), (std::vector<std::string>{"Restart Song", "Exit to menu"}));
  EXPECT_EQ(PauseSubStateAccess::grpMenuShit(*p)->length, 2);
  EXPECT_TRUE(PauseSubStateAccess::offsetChanged(*p));
  // Four lefts from 3 give -1, so the name must carry the minus sign too.
  for (int i = 0; i < 4; ++i) tap(LEFT);
  EXPECT_EQ(offsetFiles(folder), (std::set<std::string>{"-1.offset"}));
}

// The rebuilt menu keeps the index: 1 now highlights "Exit to menu", 2 wraps.
TEST_F(PauseTest, FirstChangeKeepsTheIndex) {
  struct Case {
    int downs;
    int selected;
    std::vector<double> alphas;
  };
  for (const Case& c : {Case{1, 1, {0.6, 1}}, Case{2, 0, {1, 0.6}}}) {
    PauseSubState* p = paused();
    ASSERT_TRUE(p);
    // With one down the index is 1, still valid once Resume is gone. With two it is 2, past the
    // end of the two remaining entries, so it becomes 0.
    for (int i = 0; i < c.downs; ++i) tap(DOWN);
    tap(LEFT);
    EXPECT_EQ(PauseSubStateAccess::curSelected(*p), c.selected) << c.downs;
    EXPECT_EQ(rowAlphas(*p), c.alphas) << c.downs;
    // The offset is static and outlives the song that changed it, so it is cleared before the next
    // case.
    game::SongClock::songOffset = 0;
  }
}

TEST_F(PauseTest, UpAndLeftInOneFrameOnlyMove) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  // Both keys go down before the same step. Up takes the selection from 0 round to 2, and the left
  // press must leave the offset at 0.
  key(true, UP);
  key(true, LEFT);
  step();
  key(false, UP);
  key(false, LEFT);
  step();
  EXPECT_EQ(PauseSubStateAccess::curSelected(*p), 2);
  EXPECT_EQ(game::SongClock::songOffset, 0);
  EXPECT_FALSE(PauseSubStateAccess::offsetChanged(*p));
}

TEST_F(PauseTest, DuringAVideoTwoEntriesFromTheStart) {
  game::songSetup().setSong(game::Song::loadFromJson("bopeebo", "bopeebo"));
  play = enterPlay();
  ASSERT_TRUE(play);
  // The video flag and the player are set before the focus is lost, because the entries are chosen
  // when the overlay opens.
  StageIn::useVideo(*play) = true;
  rt::Ref<PauseVideo> video = rt::New<PauseVideo>();
  game::GlobalVideo::setWebm(video);
  play->focusOut();
  step();
  PauseSubState* p = pause();
  ASSERT_TRUE(p);
  EXPECT_EQ(PauseSubStateAccess::menuItems(*p), (std::vector<std::string>{"Restart Song", "Exit to menu"}));
  EXPECT_EQ(PauseSubStateAccess::grpMenuShit(*p)->length, 2);
  EXPECT_EQ(video->pauses, 1);
  // Restart stops the video and empties the sprite's slot.
  tap(ENTER);
  EXPECT_TRUE(video->stopped);
  EXPECT_TRUE(StageIn::removedVideo(*play));
}

// The folder comes from the chart: one that leaves the data folder renames
// nothing, and an existing file is never replaced. The offset changes anyway.
TEST_F(PauseTest, RenameNeverLeavesTheDataFolderNorReplaces) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  // The single byte lets the size check below notice a replacement of a different size.
  std::ofstream("assets/data/bopeebo/1.offset").put('k');
  lines.clear();
  tap(RIGHT);
  EXPECT_EQ(offsetFiles("assets/data/bopeebo"), (std::set<std::string>{"0.offset", "1.offset"}));
  EXPECT_EQ(fs::file_size("assets/data/bopeebo/1.offset"), 1u);
  EXPECT_EQ(game::SongClock::songOffset, 1);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("Offset file not renamed: assets/data/bopeebo/1.offset already exists") != std::string::npos;
  }));

  // Each name would lead out of its own folder: by a parent step, a subfolder, a drive prefix or a
  // backslash. The offset is 1 at the start of each pass, so a rename that followed "../x" from
  // assets/data would turn the 1.offset in assets/x into 2.offset.
  for (const char* song : {"../x", "a/b", "c:x", "..\\x"}) {
    game::songSetup().song()->set("song", rt::Value(std::string(song)));
    game::songSetup().setSong(game::songSetup().song());  // read again
    fs::create_directories("assets/x");
    std::ofstream("assets/x/1.offset").close();
    lines.clear();
    tap(RIGHT);
    EXPECT_EQ(offsetFiles("assets/x"), (std::set<std::string>{"1.offset"})) << song;
    // One line is logged for each refused rename.
    EXPECT_EQ(lines.size(), 1u) << song;
    // The right press raised the offset despite the refusal, so it goes back to 1 to match the
    // file for the next name.
    game::SongClock::songOffset = 1;
  }
  // "Dad Battle" loses its space and "Philly Nice" keeps just its first word, while an ordinary
  // name is lower-cased with a hyphen for the space.
  EXPECT_EQ(PauseSubState::offsetFolder("Dad Battle"), "dadbattle");
  EXPECT_EQ(PauseSubState::offsetFolder("Philly Nice"), "philly");
  EXPECT_EQ(PauseSubState::offsetFolder("My Song"), "my-song");
}

// In the test's own working copy.
TEST_F(PauseTest, RenameNoReplaceOutcomes) {
  const fs::path dir = "rename";
  fs::create_directories(dir);
  const std::string a = (dir / "a").string(), b = (dir / "b").string(), c = (dir / "c").string();
  // The different lengths, one byte and two, tell the files apart after each attempt.
  std::ofstream(a) << "a";
  std::ofstream(b) << "bb";
  EXPECT_EQ(platform::renameNoReplace(a, b), platform::RenameOutcome::TargetExists);
  EXPECT_EQ(fs::file_size(a), 1u);
  EXPECT_EQ(fs::file_size(b), 2u);
  EXPECT_EQ(platform::renameNoReplace(a, c), platform::RenameOutcome::Renamed);
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(fs::file_size(c), 1u);
  // The rename before this moved a to c, so the source is gone.
  EXPECT_EQ(platform::renameNoReplace(a, c), platform::RenameOutcome::SourceMissing);
  std::string why;
  // Here the source exists but the target's folder does not. The outcome is the same
  // SourceMissing, so that value alone doesn't tell a caller which side was absent.
  EXPECT_EQ(platform::renameNoReplace(c, (dir / "no" / "d").string(), &why), platform::RenameOutcome::SourceMissing);
  fs::remove_all(dir);
}

TEST_F(PauseTest, ResumeClosesAndTheTuneGoes) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  // This reference keeps the tune alive after the overlay closes, so it can still be asked whether
  // it plays.
  rt::Ref<gx::GxSound> tune = PauseSubStateAccess::pauseMusic(*p);
  ASSERT_TRUE(tune->get_playing());
  tap(ENTER);
  EXPECT_FALSE(play->subState);
  EXPECT_FALSE(tune->get_playing());
  EXPECT_EQ(current<PlayState>(), play.get());
}

TEST_F(PauseTest, RestartIsANewPlayStateOfTheSameSong) {
  PauseSubState* p = paused();
  ASSERT_TRUE(p);
  // Set by hand after the song began, so the last check shows that the restart carries it over.
  game::songSetup().storyDifficulty = 2;
  tap(DOWN);
  tap(ENTER);
  // The old state is still held by play, so the new one cannot be given the same address and
  // comparing pointers is enough.
  ASSERT_TRUE(stepUntil([&] { return current<PlayState>() && current<PlayState>() != play.get(); }));
  EXPECT_EQ(current<PlayState>()->curSong(), "Bopeebo");
  EXPECT_EQ(game::songSetup().storyDifficulty, 2);
}

TEST_F(PauseTest, ExitGoesToTheMainMenu) {
  struct Case {
    rt::Value cap;
    bool lowered;
  };
  // The cap is lowered only from above 290: 300 becomes 290, while 290 itself and an unset cap
  // cause no call.
  for (const Case& c : {Case{rt::Value(300), true}, Case{rt::Value(290), false}, Case{rt::Value(), false}}) {
    PauseSubState* p = paused();
    ASSERT_TRUE(p);
    setSetting("fpsCap", c.cap);
    game::songSetup().loadRep = true;
    // Put in once the song is running, so that leaving it has a host to end: it must die once and
    // the static must be empty afterwards.
    PlayState::luaModchart = rt::New<PauseScriptHost>();
    PauseScriptHost::deaths = 0;
    main->fps = 60;
    // Cleared just before the accept, so the log comparison below sees no calls from starting the
    // song.
    main->log->clear();
    // Up from "Resume" wraps to the last entry, "Exit to menu".
    tap(UP);
    // Pressed and stepped by hand instead of tapped, so the log is read after exactly one update.
    key(true, ENTER);
    step();
    // The frame of the accept, before the menu applies the saved cap itself.
    EXPECT_EQ(*main->log, c.lowered ? Log{"setFPSCap 290"} : Log{});
    key(false, ENTER);
    EXPECT_TRUE(stepUntil([&] { return current<game::MainMenuState>() != nullptr; }));
    EXPECT_FALSE(game::songSetup().loadRep);
    EXPECT_FALSE(PlayState::luaModchart);
    EXPECT_EQ(PauseScriptHost::deaths, 1);
  }
}

}  // namespace
}  // namespace gametest
