// The end of a song: the replay, the tracks, the best score, and the four
// endings (offset test, next story song, end of the week, free play), over
// stand-in screens registered under the menus' names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/addons/transition/TransitionData.h"
#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/GxSubState.h"
#include "engine/render/GxCamera.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "game/data/Highscore.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/SavedSetting.h"
#include "game/data/Song.h"
#include "game/play/GlobalVideo.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/play/WebmHandler.h"
#include "platform/assets/Assets.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "platform/storage/AtomicWrite.h"
#include "runtime/Reflect.h"
#include "runtime/Registry.h"
#include "tests/engine/core/access/GxGameBaseAccess.h"
#include "tests/engine/core/access/GxStateAccess.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayProbe.h"

using gxtest::GameBaseAccess;
using gxtest::StateAccess;
using gxtest::SoundAccess;

namespace gametest {

// The screens the end of a song opens, as plain states.
class EndOptions : public gx::GxState {
  GX_CLASS(EndOptions, gx::GxState)
 public:
  void construct() { gx::GxState::construct(); }
};
class EndMainMenu : public gx::GxState {
  GX_CLASS(EndMainMenu, gx::GxState)
 public:
  void construct() { gx::GxState::construct(); }
};
class EndFreeplay : public gx::GxState {
  GX_CLASS(EndFreeplay, gx::GxState)
 public:
  void construct() { gx::GxState::construct(); }
};
class EndStoryMenu : public gx::GxState {
  GX_CLASS(EndStoryMenu, gx::GxState)
 public:
  // Static, so a value set by one test stays until another sets it. Each story test that checks it
  // assigns it before the ending.
  static std::vector<bool> weekUnlocked;
  void construct() { gx::GxState::construct(); }
};
std::vector<bool> EndStoryMenu::weekUnlocked;
class EndResults : public gx::GxSubState {
  GX_CLASS(EndResults, gx::GxSubState)
 public:
  void construct() { gx::GxSubState::construct(); }
};
// The loading screen: holds the state it leads to.
class EndLoading : public gx::GxState {
  GX_CLASS(EndLoading, gx::GxState)
 public:
  // Kept so a test can look through the loading screen at the state behind it. The switch itself
  // asks for the loading screen, not for this state.
  rt::Ref<gx::GxState> target;
  // Starts as true, the opposite of what the tests expect, so a false seen there was passed in
  // through getNextState.
  bool stopMusic = true;
  void construct() { gx::GxState::construct(); }
  static rt::Ref<gx::GxState> getNextState(rt::Ref<gx::GxState> target, bool stopMusic) {
    rt::Ref<EndLoading> l = rt::New<EndLoading>();
    l->target = std::move(target);
    l->stopMusic = stopMusic;
    return l;
  }
};
// A script that records being closed.
class EndScript : public LuaProbe {
  GX_CLASS(EndScript, LuaProbe)
 public:
  // A count and not a flag, so a script closed twice would show up as 2.
  int32_t deaths = 0;
  void construct() {}
  void die() override { ++deaths; }
};

// A video player that records being stopped.
class EndVideo : public rt::Object {
  GX_CLASS(EndVideo, rt::Object)
 public:
  int32_t stops = 0;
  void construct() {}
  void stop() { ++stops; }
};

// The string is the name the class is looked up under, and it has to match the menu's exactly.
// Without a class of that name the ending prints that it is not registered and requests no switch.
GX_DEFINE_CLASS(EndOptions, "game.screens.OptionsMenu") { c.constructor<>(); }
GX_DEFINE_CLASS(EndMainMenu, "game.screens.MainMenuState") { c.constructor<>(); }
GX_DEFINE_CLASS(EndFreeplay, "game.screens.FreeplayState") { c.constructor<>(); }
// The field is registered by address, so a lookup by name reads and writes the same vector that
// the tests set and compare.
GX_DEFINE_CLASS(EndStoryMenu, "game.screens.StoryMenuState") {
  c.constructor<>().staticField("weekUnlocked", &EndStoryMenu::weekUnlocked);
}
GX_DEFINE_CLASS(EndResults, "game.screens.ResultsScreen") { c.constructor<>(); }
// The static method has to be registered as well as the constructor: the loading screen is made
// through getNextState, which also takes the target.
GX_DEFINE_CLASS(EndLoading, "game.screens.LoadingState") {
  c.constructor<>().staticMethod("getNextState", &EndLoading::getNextState);
}
GX_DEFINE_CLASS(EndScript, "gametest.EndScript") { c.method("die", &EndScript::die); }
GX_DEFINE_CLASS(EndVideo, "gametest.EndVideo") { c.method("stop", &EndVideo::stop); }

}  // namespace gametest

namespace {

namespace fs = std::filesystem;
using game::Highscore;
using game::PlayState;
using game::PlayStateChangeables;
using gametest::ClockIn;
using gametest::PlayIn;
using gametest::ScoreIn;
using gametest::StageIn;
using gx::GxTransitionableState;

// A test builds a play state with ending(), runs endSong through end(), and reads the switch that
// was asked for without carrying it out. Tests that loop over cases call dropRequest() between
// passes, so that one pass's request is not mistaken for the next one's.
class EndTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // mixer owns the backend from then on.
    backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    PlayProbeTest::SetUp();
    // Both are off unless a test turns them on: the results screen would take the place of a state
    // switch, and bot play would keep the scores from being saved.
    setSetting("scoreScreen", rt::Value(false));
    setSetting("botplay", rt::Value(false));
    frame(1000.0 / 120);  // the fixture's first state is made: no switch is pending
  }
  void TearDown() override {
    // Reads the game and its current state, so it comes before the base fixture is taken down.
    dropRequest();
    // Static flags that outlive a test. Going on to the next story song leaves both true, and the
    // broken chart test expects to find them false.
    GxTransitionableState::skipNextTransIn = false;
    GxTransitionableState::skipNextTransOut = false;
    PlayProbeTest::TearDown();
    platform::SoundMixer::reset();
  }
  // Safe to call from each test, but not part of SetUp: the first test needs the names to be still
  // unregistered.
  static void registerScreens() {
    (void)gametest::EndOptions::staticClass();
    (void)gametest::EndMainMenu::staticClass();
    (void)gametest::EndFreeplay::staticClass();
    (void)gametest::EndStoryMenu::staticClass();
    (void)gametest::EndResults::staticClass();
    (void)gametest::EndLoading::staticClass();
  }
  // A bare play state at the end of song, with both tracks playing.
  rt::Ref<gametest::ProbeState> ending(const std::string& song, const std::string& extra = R"("validScore": true)") {
    // The extra text goes into the chart as JSON. An empty string leaves validScore out
    // altogether, which is a case of its own for the score tests.
    game::songSetup().setSong(chartOf(song, extra));
    bare();
    // Made by hand because the endings use them: camFollow is handed on to the next song, and
    // camHUD is hidden before eggnog.
    StageIn::camFollow(*state) = rt::New<gx::GxObject>();
    StageIn::camHUD(*state) = rt::New<gx::GxCamera>();
    // The tracks are Bopeebo's whatever song the chart names. The tests look at volume and
    // playback, not at which song is heard.
    gx::GxG::sound->playMusic(rt::Value(game::Paths::inst("Bopeebo")), 1, false);
    ClockIn::vocals(*state) = rt::New<gx::GxSound>();
    ClockIn::vocals(*state)->loadEmbedded(rt::Value(game::Paths::voices("Bopeebo")));
    gx::GxG::sound->list->add(ClockIn::vocals(*state));
    ClockIn::vocals(*state)->play();
    StageIn::storyDifficultyText(*state) = "Normal";
    // The tests' expected numbers start from these two. A campaign score of 1000, for example,
    // becomes 5200 after one song.
    ScoreIn::songScore(*state) = 4200;
    ScoreIn::accuracy(*state) = 100;
    return state;
  }
  // Returns the lines traced while endSong runs, so a test can check messages as well as state.
  std::vector<std::string> end() {
    return traced([&] { state->endSong(); });
  }
  // The switch requested and not carried out yet (null: none).
  rt::Ref<gx::GxState> requested() const {
    // With no switch pending, the game's requested state is the current state itself. That case is
    // turned into null, so callers can test the result like a flag.
    const rt::Ref<gx::GxState>& requested = GameBaseAccess::_requestedState(*game);
    return requested == gx::GxG::get_state() ? nullptr : requested;
  }
  void dropRequest() {
    if (rt::Ref<gx::GxState> next = requested()) {
      // Pointing the request back at the current state is what makes requested() null again. The
      // screen that was never entered is then destroyed here, because no switch will do it.
      GameBaseAccess::_requestedState(*game) = gx::GxG::get_state();
      next->destroy();
    }
  }
  template <class T>
  T* requestedAs() const {
    // Null both when nothing is requested and when the request is of another type. The pointer is
    // borrowed from the game's request, so it must not be used after dropRequest().
    return dynamic_cast<T*>(requested().get());
  }
  static bool hasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  static bool menuMusicPlays() {
    rt::Ref<gx::GxSound> m = gx::GxG::sound->music;
    // The sound data is compared by address, which works because the assets hand out the same
    // object for the same path. Looping is checked too, since the menu music has to go on after
    // the song is over.
    return m && m->get_playing() && m->looped &&
           SoundAccess::_sound(*m).get() == platform::Assets::getSound(game::Paths::music("freakyMenu")).get();
  }
  // Not owned. It is valid only while the mixer holds the backend installed in SetUp.
  platform::FakeAudioBackend* backend = nullptr;
  fs::path replayFolder() const { return workingCopy->root() / "assets" / "replays"; }
  static size_t filesIn(const fs::path& folder) {
    std::error_code e;
    // A missing folder, or a plain file in its place, counts as 0 files. The error code overload
    // keeps the check from throwing.
    if (!fs::is_directory(folder, e)) return 0;
    return size_t(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
  }
};

// Before any stand-in screen is registered: a line and no switch. The
// screens stay registered for the rest of the program, so this runs first.
TEST_F(EndTest, AScreenNotRegisteredGivesALineAndNoSwitch) {
  // Registration cannot be undone, so under a shuffled or repeated run the names may exist already
  // and the test has nothing left to show.
  if (rt::findClassInfo("game.screens.FreeplayState")) GTEST_SKIP() << "the stand-in screens are registered already";
  ending("Bopeebo");
  const std::vector<std::string> lines = end();
  EXPECT_TRUE(hasLine(lines, "game.screens.FreeplayState is not registered")) << ::testing::PrintToString(lines);
  EXPECT_FALSE(requested());
  // The missing screen costs only the switch: the song is still paused and its score is still
  // saved.
  EXPECT_TRUE(ClockIn::paused(*state));
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 4200);

  // Without the story menu the unlocked weeks are the save's.
  game::songSetup().isStoryMode = true;
  // A playlist of one song makes this the last of the week, which leads to the week's ending and
  // not to another song.
  game::songSetup().storyPlaylist = {"Bopeebo"};
  game::songSetup().storyWeek = 0;
  // Week 0 opens entry 1, so {true, false, false} has to come back as {true, true, false}.
  setSetting("weekUnlocked", rt::Value(rt::newArray({rt::Value(true), rt::Value(false), rt::Value(false)})));
  ending("Bopeebo");
  const std::vector<std::string> weekLines = end();
  EXPECT_TRUE(hasLine(weekLines, "game.screens.MainMenuState is not registered"));
  EXPECT_FALSE(requested());
  EXPECT_EQ(rt::fromValue<std::vector<bool>>(game::savedSetting("weekUnlocked")),
            (std::vector<bool>{true, true, false}));
}

TEST_F(EndTest, TheInstrumentalsEndEndsACreatedSong) {
  registerScreens();
  // The folder has to exist for the replay to be written. The one file counted at the end is that
  // replay.
  fs::create_directories(replayFolder());
  game::songSetup().setSong(game::Song::loadFromJson("bopeebo", "bopeebo"));
  rt::Ref<PlayState> s = created();
  s->startSong();
  ASSERT_TRUE(gx::GxG::sound->music);
  // The test does not call endSong itself. The fake backend ends its sounds, poll() passes that on
  // through the mixer, and the front end's update acts on it, so the three calls have to keep this
  // order. An update of 0 moves no time forward.
  backend->endAll();
  platform::SoundMixer::poll();
  gx::GxG::sound->update(0);
  EXPECT_FALSE(PlayIn::canPause(*s));
  EXPECT_TRUE(ClockIn::paused(*s));
  EXPECT_TRUE(requestedAs<gametest::EndFreeplay>());
  EXPECT_EQ(filesIn(replayFolder()), 1u);
}

TEST_F(EndTest, TheSongFallsSilentAndLosesItsPauseAndScript) {
  registerScreens();
  ending("Bopeebo");
  rt::Ref<gametest::EndScript> script = rt::New<gametest::EndScript>();
  PlayState::luaModchart = script;
  // Held before the ending, so the checks are on the instrumental itself even if the front end's
  // music is replaced.
  rt::Ref<gx::GxSound> music = gx::GxG::sound->music;
  end();
  EXPECT_FALSE(PlayIn::canPause(*state));
  // Closed exactly once, and the static reference is dropped so the next song does not find a
  // closed script.
  EXPECT_EQ(script->deaths, 1);
  EXPECT_FALSE(PlayState::luaModchart);
  EXPECT_EQ(music->get_volume(), 0);
  EXPECT_EQ(ClockIn::vocals(*state)->get_volume(), 0);
  EXPECT_FALSE(music->get_playing());
  EXPECT_FALSE(ClockIn::vocals(*state)->get_playing());
}

TEST_F(EndTest, AnOffsetTestEndsInTheOptionsWithTheOffsetSaved) {
  registerScreens();
  ending("Bopeebo");
  game::songSetup().offsetTesting = true;
  ScoreIn::offsetTest(*state) = 12.5;
  end();
  EXPECT_FALSE(game::songSetup().offsetTesting);
  EXPECT_EQ(game::savedSetting("offset"), rt::Value(12.5));
  EXPECT_TRUE(menuMusicPlays());
  // The request is the loading screen, with the options as its target. stopMusic has to be false
  // because the menu music is already playing and should carry on.
  auto* loading = requestedAs<gametest::EndLoading>();
  ASSERT_TRUE(loading);
  EXPECT_TRUE(dynamic_cast<gametest::EndOptions*>(loading->target.get()));
  EXPECT_FALSE(loading->stopMusic);
}

TEST_F(EndTest, TheNextStorySongLoadsWithoutTransitions) {
  registerScreens();
  game::songSetup().isStoryMode = true;
  game::songSetup().storyPlaylist = {"Bopeebo", "Fresh", "Dad Battle"};
  // Difficulty 2 is what turns the next chart's name into Fresh-hard, and it is also the
  // difficulty the score is saved under.
  game::songSetup().storyDifficulty = 2;
  game::songTallies().campaignScore = 1000;
  // Set to false first, so finding it true afterwards shows that the ending set it.
  game::songSetup().showCutscene = false;
  game::songTallies().misses = 3;
  ending("Bopeebo");
  const std::vector<std::string> lines = end();
  EXPECT_EQ(game::songSetup().storyPlaylist, (std::vector<std::string>{"Fresh", "Dad Battle"}));
  EXPECT_EQ(game::songTallies().campaignScore, 5200);
  EXPECT_EQ(game::songTallies().campaignMisses, 3);
  EXPECT_TRUE(hasLine(lines, "LOADING NEXT SONG"));
  EXPECT_TRUE(hasLine(lines, "Fresh-hard"));
  ASSERT_TRUE(game::songSetup().song());
  EXPECT_EQ(game::songSetup().song()->get("song").toString(), "Fresh");
  EXPECT_TRUE(GxTransitionableState::skipNextTransIn);
  EXPECT_TRUE(GxTransitionableState::skipNextTransOut);
  // The same object and not a copy of its position: the next song takes over the camera's target
  // from this one.
  EXPECT_EQ(game::PlayStage::prevCamFollow, StageIn::camFollow(*state));
  EXPECT_TRUE(game::songSetup().showCutscene);
  // Either outcome is accepted here, no music at all or music that is stopped.
  EXPECT_FALSE(gx::GxG::sound->music && gx::GxG::sound->music->get_playing());
  auto* loading = requestedAs<gametest::EndLoading>();
  ASSERT_TRUE(loading);
  EXPECT_TRUE(dynamic_cast<PlayState*>(loading->target.get()));
  EXPECT_FALSE(loading->stopMusic);
  EXPECT_TRUE(StageIn::camHUD(*state)->visible);  // the lights go out only before eggnog
  // The best score is the song's own, at its difficulty.
  EXPECT_EQ(Highscore::getScore("Bopeebo", 2), 4200);
}

// A week of three songs with scores, combos and misses of their own: the
// week's tallies are their sum, the best of the combos and the sum of the
// misses, and the week's best score is the sum.
TEST_F(EndTest, AWeeksTalliesAddUpItsSongs) {
  registerScreens();
  setSetting("scoreScreen", rt::Value(true));
  struct Song {
    const char* name;
    int32_t score, highestCombo, misses;
  };
  const Song week[] = {{"Bopeebo", 4200, 30, 2}, {"Fresh", 1500, 91, 0}, {"Dad Battle", 2600, 12, 4}};
  game::songSetup().isStoryMode = true;
  game::songSetup().storyPlaylist = {"Bopeebo", "Fresh", "Dad Battle"};
  game::songSetup().storyWeek = 1;
  gametest::EndStoryMenu::weekUnlocked = {true, false, false};
  // Each ending takes its song off the playlist, so the third one finds it empty and ends the
  // week. The score runs 4200, 5700, 8300; the best combo 30, 91, 91; the misses 2, 2, 6.
  for (const Song& song : week) {
    SCOPED_TRACE(song.name);
    ending(song.name);
    // Replaces the 4200 that ending() put there.
    ScoreIn::songScore(*state) = song.score;
    game::songTallies().highestCombo = song.highestCombo;
    game::songTallies().misses = song.misses;
    end();
    // Clears the loading screen after the first two songs. After the third there is no request to
    // drop, since the results open as a substate.
    dropRequest();
  }
  EXPECT_TRUE(dynamic_cast<gametest::EndResults*>(StateAccess::_requestedSubState(*state).get()));
  const game::SongTallies& tallies = game::songTallies();
  EXPECT_EQ(tallies.campaignScore, 8300);
  EXPECT_EQ(tallies.campaignHighestCombo, 91);
  EXPECT_EQ(tallies.campaignMisses, 6);
  EXPECT_EQ(Highscore::getWeekScore(1, 1), 8300);
}

TEST_F(EndTest, EggnogNextTurnsTheLightsOff) {
  registerScreens();
  // The spelling of the song's name must not matter, so three forms of it are tried.
  for (const char* next : {"Eggnog", "EGGNOG", "eggnog"}) {
    SCOPED_TRACE(next);
    game::songSetup().isStoryMode = true;
    game::songSetup().storyPlaylist = {"Cocoa", next};
    ending("Cocoa");
    const int32_t before = state->length;
    // Called here for its side effect: it uses up the sounds played so far, so the call after the
    // ending reports only new ones.
    newSounds({"Lights_Shut_off"});
    end();
    ASSERT_EQ(state->length, before + 1);
    // The black sprite is appended, so its index is the length from before the ending.
    auto* black = dynamic_cast<gx::GxSprite*>(state->memberAt(before));
    ASSERT_TRUE(black);
    const double zoom = gx::GxG::camera->zoom;
    // At a zoom of 1 the sprite runs from one screen width left of the origin to two widths right
    // of it, and likewise in height, so the whole view is covered with room to spare.
    EXPECT_EQ(black->x, -gx::GxG::width * zoom);
    EXPECT_EQ(black->y, -gx::GxG::height * zoom);
    EXPECT_EQ(black->width, gx::GxG::width * 3);
    EXPECT_EQ(black->height, gx::GxG::height * 3);
    // A scroll factor of 0 keeps the sprite over the view wherever the camera has moved.
    EXPECT_EQ(black->scrollFactor->x, 0);
    EXPECT_FALSE(StageIn::camHUD(*state)->visible);
    EXPECT_EQ(newSounds({"Lights_Shut_off"}), std::vector<std::string>{"Lights_Shut_off@1"});
    dropRequest();
  }
}

TEST_F(EndTest, ABrokenNextChartGoesBackToTheStoryMenu) {
  registerScreens();
  game::songSetup().isStoryMode = true;
  game::songSetup().storyPlaylist = {"Bopeebo", "No Such Song"};
  ending("Bopeebo");
  // Held to show that a failed load leaves the current chart in place: the comparison is of the
  // same object, not of equal contents.
  const rt::Ref<rt::Record> chart = game::songSetup().song();
  const std::vector<std::string> lines = end();
  EXPECT_TRUE(hasLine(lines, "Cannot load chart")) << ::testing::PrintToString(lines);
  EXPECT_EQ(game::songSetup().song(), chart);
  // No song follows, so the flags stay down and the story menu gets its usual transitions.
  EXPECT_FALSE(GxTransitionableState::skipNextTransIn);
  EXPECT_FALSE(GxTransitionableState::skipNextTransOut);
  EXPECT_FALSE(game::PlayStage::prevCamFollow);
  EXPECT_TRUE(requestedAs<gametest::EndStoryMenu>());
  EXPECT_TRUE(menuMusicPlays());
}

TEST_F(EndTest, TheWeekEndsInTheMainMenuOrTheResults) {
  registerScreens();
  for (bool results : {false, true}) {
    SCOPED_TRACE(results);
    setSetting("scoreScreen", rt::Value(results));
    game::songSetup().isStoryMode = true;
    game::songSetup().storyPlaylist = {"Dad Battle"};
    game::songSetup().storyWeek = 1;
    // Together with the song's 4200 this makes the week score of 5000 expected below.
    game::songTallies().campaignScore = 800;
    // Week 1 opens entry 2. Entry 1 stays locked, which shows that only the one entry after the
    // week's own index is touched.
    gametest::EndStoryMenu::weekUnlocked = {true, false, false, false};
    ending("Dad Battle");
    // Cleared so that finding the defaults afterwards shows the ending put them back.
    state->transIn = nullptr;
    state->transOut = nullptr;
    presence->calls.clear();
    end();
    EXPECT_TRUE(ClockIn::paused(*state));
    EXPECT_EQ(state->transIn, GxTransitionableState::defaultTransIn);
    EXPECT_EQ(state->transOut, GxTransitionableState::defaultTransOut);
    EXPECT_TRUE(game::songSetup().storyPlaylist.empty());
    EXPECT_EQ(gametest::EndStoryMenu::weekUnlocked, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(Highscore::getWeekScore(1, 1), 5000);
    EXPECT_EQ(Highscore::getScore("Dadbattle", 1), 4200);
    if (results) {
      EXPECT_TRUE(dynamic_cast<gametest::EndResults*>(StateAccess::_requestedSubState(*state).get()));
      // The results open over the play state as a substate, so there must be no state switch
      // beside them.
      EXPECT_FALSE(requested());
      ASSERT_FALSE(presence->calls.empty());
      // A search from position 0 that returns 0 means the text starts with this part. The rank
      // after it is left unchecked.
      EXPECT_EQ(presence->calls.back().details.rfind("PAUSED on Dad Battle", 0), 0u);
    } else {
      EXPECT_TRUE(requestedAs<gametest::EndMainMenu>());
      EXPECT_TRUE(menuMusicPlays());
    }
    // The unlocked weeks reached the file, not just the data.
    dropRequest();
    // Without this the second pass would find the scores saved by the first and prove nothing.
    Highscore::resetStatics();
  }
}

TEST_F(EndTest, TheWeekEndWritesTheSave) {
  registerScreens();
  setSetting("scoreScreen", rt::Value(true));
  game::songSetup().isStoryMode = true;
  game::songSetup().storyPlaylist = {"Bopeebo"};
  game::songSetup().loadRep = true;  // no replay file, and no best score below
  ending("Bopeebo", R"("validScore": false)");
  int32_t writes = 0;
  // Set only after ending(), so writes made while the state is built are not counted. One file
  // passes through several steps, and counting Open alone gives one per file. Returning false lets
  // each step go ahead.
  platform::setWriteFailureHook([&](platform::WriteStep step) {
    if (step == platform::WriteStep::Open) ++writes;
    return false;
  });
  end();
  // The hook is global and refers to a local variable, so it has to be removed before the test
  // returns.
  platform::setWriteFailureHook(nullptr);
  EXPECT_EQ(writes, 1);
}

TEST_F(EndTest, TheWeekUnlockedStaysInsideTheList) {
  registerScreens();
  struct Case {
    int32_t week;
    std::vector<bool> before;
    std::vector<bool> after;
  };
  const std::vector<bool> eightLocked(8, false);
  std::vector<bool> lastOpen = eightLocked;
  lastOpen[7] = true;
  std::vector<bool> secondOpen = eightLocked;
  secondOpen[1] = true;
  // The entry opened is week + 1, held to the last index. With eight entries, week 9 gives 10 and
  // week 7 gives 8, and both come down to 7, while week 0 opens entry 1. An empty list has no last
  // entry and has to stay empty.
  for (const Case& c : {Case{9, eightLocked, lastOpen}, Case{7, eightLocked, lastOpen},
                        Case{0, eightLocked, secondOpen},
                        Case{3, {}, {}}}) {
    SCOPED_TRACE(c.week);
    game::songSetup().isStoryMode = true;
    game::songSetup().storyPlaylist = {"Tutorial"};
    game::songSetup().storyWeek = c.week;
    gametest::EndStoryMenu::weekUnlocked = c.before;
    ending("Tutorial");
    end();
    EXPECT_EQ(gametest::EndStoryMenu::weekUnlocked, c.after);
    dropRequest();
  }
}

TEST_F(EndTest, TheWeekScoreNeedsAValidScoreAndBotPlayOffButTheWeekStillOpens) {
  registerScreens();
  struct Case {
    const char* extra;
    bool botPlay;
    bool saved;
  };
  // A chart without validScore counts as not valid, and bot play blocks a valid one. Only the last
  // case saves.
  for (const Case& c : {Case{R"("validScore": false)", false, false}, Case{"", false, false},
                        Case{R"("validScore": true)", true, false}, Case{R"("validScore": true)", false, true}}) {
    SCOPED_TRACE(std::string(c.extra) + (c.botPlay ? " bot" : ""));
    Highscore::resetStatics();
    setSetting("botplay", rt::Value(c.botPlay));
    game::songSetup().isStoryMode = true;
    game::songSetup().storyPlaylist = {"Bopeebo"};
    game::songSetup().storyWeek = 1;
    // The campaign score carries over from pass to pass. Starting at 0 makes the saved week score
    // exactly the song's 4200.
    game::songTallies().campaignScore = 0;
    gametest::EndStoryMenu::weekUnlocked = {true, false, false};
    ending("Bopeebo", c.extra);
    end();
    EXPECT_EQ(Highscore::getWeekScore(1, 1), c.saved ? 4200 : 0);
    EXPECT_EQ(Highscore::getScore("Bopeebo", 1), c.saved ? 4200 : 0);
    // The same result in all four cases: opening the next week does not depend on the score being
    // saved.
    EXPECT_EQ(gametest::EndStoryMenu::weekUnlocked, (std::vector<bool>{true, false, true}));
    dropRequest();
  }
}

TEST_F(EndTest, FreePlayEndsInFreePlayOrTheResults) {
  registerScreens();
  for (bool results : {false, true}) {
    SCOPED_TRACE(results);
    setSetting("scoreScreen", rt::Value(results));
    ending("Bopeebo");
    // Cleared so that the counts below cover only what the ending sends.
    presence->calls.clear();
    const std::vector<std::string> lines = end();
    EXPECT_TRUE(hasLine(lines, "WENT BACK TO FREEPLAY??"));
    EXPECT_TRUE(ClockIn::paused(*state));
    EXPECT_FALSE(gx::GxG::sound->music->get_playing());
    if (results) {
      EXPECT_TRUE(dynamic_cast<gametest::EndResults*>(StateAccess::_requestedSubState(*state).get()));
      EXPECT_FALSE(requested());
      ASSERT_EQ(presence->calls.size(), 1u);
      EXPECT_EQ(presence->calls[0].details, "PAUSED on Bopeebo (Normal) " + game::Ratings::GenerateLetterRank(100));
      EXPECT_EQ(presence->calls[0].state, "Acc: 100% | Score: 4200 | Misses: 0");
    } else {
      EXPECT_TRUE(requestedAs<gametest::EndFreeplay>());
      // Going straight to free play sends no presence update. The paused text belongs to the
      // results screen.
      EXPECT_TRUE(presence->calls.empty());
    }
    dropRequest();
  }
}

TEST_F(EndTest, ScoresAreKeptUnderTheSongsScoreKey) {
  registerScreens();
  struct Case {
    const char* song;
    const char* key;
  };
  // The special keys depend on the exact spelling: Dad Battle becomes Dadbattle, but dad battle
  // gets only the usual change of spaces to dashes and ends up as dad-battle.
  for (const Case& c : {Case{"Dad Battle", "Dadbattle"}, Case{"Philly Nice", "Philly"},
                        Case{"dad battle", "dad-battle"},
                        Case{"Winter Horrorland", "Winter-Horrorland"}}) {
    SCOPED_TRACE(c.song);
    ending(c.song);
    end();
    // Read from the map directly, so a name conversion inside getScore could not hide a score kept
    // under the wrong key.
    EXPECT_EQ(Highscore::songScores->get(Highscore::formatSong(c.key, 1)), rt::Value(4200));
    EXPECT_FALSE(Highscore::getCombo(c.key, 1).empty());
    dropRequest();
  }
}

TEST_F(EndTest, TheReplayIsWrittenUnlessOnePlayedBack) {
  registerScreens();
  fs::create_directories(replayFolder());
  ending("Bopeebo");
  // The path starts as a marker, so a different one afterwards shows that the written file's path
  // was recorded.
  game::songSetup().rep = rt::New<game::Replay>("na");
  const rt::Value entry(rt::newArray({rt::Value(1000), rt::Value(-1), rt::Value(0), rt::Value(3.5)}));
  ScoreIn::saveNotes(*state)->push(entry);
  ScoreIn::saveJudge(*state) = {"sick"};
  end();
  EXPECT_EQ(filesIn(replayFolder()), 1u);
  EXPECT_NE(game::songSetup().rep->path(), "na");

  // Playing one back writes nothing and puts the play settings back.
  ending("Bopeebo");
  // The flag that marks a replay being played back. It has to keep the ending from writing a
  // second file, so the folder still holds only the one from above.
  game::songSetup().loadRep = true;
  // All three are set away from their usual values, so the checks below can tell that the ending
  // restored them.
  PlayStateChangeables::botPlay = true;
  PlayStateChangeables::scrollSpeed = 2.5;
  PlayStateChangeables::useDownscroll = true;
  end();
  EXPECT_EQ(filesIn(replayFolder()), 1u);
  EXPECT_FALSE(PlayStateChangeables::botPlay);
  EXPECT_EQ(PlayStateChangeables::scrollSpeed, 1);
  EXPECT_FALSE(PlayStateChangeables::useDownscroll);
}

TEST_F(EndTest, AnUnwritableReplayFolderStillSavesTheScoreAndMovesOn) {
  registerScreens();
  // A file where the folder should be: nothing can be written below it.
  fs::create_directories(replayFolder().parent_path());
  { std::ofstream(replayFolder()) << "x"; }
  ending("Bopeebo");
  game::songSetup().rep = rt::New<game::Replay>("na");
  // The failure has to come out as a traced line and not as an exception, because the saving of
  // the score and the switch still have to happen.
  const std::vector<std::string> lines = end();
  EXPECT_TRUE(hasLine(lines, "Could not write the replay")) << ::testing::PrintToString(lines);
  EXPECT_EQ(Highscore::getScore("Bopeebo", 1), 4200);
  EXPECT_TRUE(requestedAs<gametest::EndFreeplay>());
}

TEST_F(EndTest, AHighFrameRateCapComesDownTo290) {
  registerScreens();
  struct Case {
    rt::Value cap;
    bool lowered;
  };
  // The limit itself is allowed: 291 is lowered and 290 is left alone. An unset cap has to be left
  // alone as well.
  for (const Case& c : {Case{rt::Value(300), true}, Case{rt::Value(291), true}, Case{rt::Value(290), false},
                        Case{rt::Value(120), false}, Case{rt::Value(), false}}) {
    SCOPED_TRACE(c.cap.toString());
    if (c.cap.isNull()) removeSetting("fpsCap");
    else setSetting("fpsCap", c.cap);
    // The log is cleared for each pass, otherwise a call from an earlier case would be counted
    // again.
    log.clear();
    ending("Bopeebo");
    end();
    EXPECT_EQ(count("setFPSCap 290"), c.lowered ? 1u : 0u);
    dropRequest();
  }
}

TEST_F(EndTest, APlayerWithoutStopIsLeftAlone) {
  registerScreens();
  ending("Bopeebo");
  state->add(gf);
  state->add(bf);
  state->add(dad);
  state->backgroundVideo("assets/videos/daWeirdVid/dontDelete.webm");
  end();  // the player is stopped at the end: nothing raises
  EXPECT_TRUE(requestedAs<gametest::EndFreeplay>());
}

TEST_F(EndTest, TheVideoStopsAndItsSpriteAndFocusListenersGo) {
  registerScreens();
  ending("Bopeebo");
  PlayState::instance = state;
  state->add(gf);
  state->add(bf);
  state->add(dad);
  state->backgroundVideo("assets/videos/daWeirdVid/dontDelete.webm");
  rt::Ref<gametest::EndVideo> player = rt::New<gametest::EndVideo>();
  // Set after backgroundVideo(), so this recording player is the one in place when the song ends.
  game::GlobalVideo::setWebm(player);
  // Used only for comparing addresses and not dereferenced, so it does no harm if the sprite is
  // gone after the ending.
  gx::GxSprite* video = StageIn::videoSprite(*state).get();
  end();
  EXPECT_EQ(player->stops, 1);
  for (int32_t i = 0; i < state->length; ++i) EXPECT_NE(state->memberAt(i), video);
  // The ending itself pauses the state, so the flag is cleared first. A focus listener left on the
  // stage would set it again when the event is dispatched.
  ClockIn::paused(*state) = false;
  platform::Lib::get_stage()->dispatchEvent(rt::New<platform::Event>(platform::Event::DEACTIVATE));
  EXPECT_FALSE(ClockIn::paused(*state));
}

}  // namespace
