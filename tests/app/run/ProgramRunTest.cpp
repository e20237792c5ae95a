// The program as a player starts it: the real window on the X display, the
// generated content from the project folder, the loading screen, the caching
// screen and then the title screen; with no output device, the title's intro
// and a song to its end. The run is driven by its hooks (frames
// seen, the state reached, a quit sent as an OS event), never by the clock.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "tests/app/FreshProgram.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/screens/Boot.h"
#include "game/data/Conductor.h"
#include "game/data/Song.h"
#include "game/play/PlayState.h"
#include "game/play/SongClock.h"
#include "game/play/SongSetup.h"
#include "game/screens/Caching.h"
#include "game/screens/LoadingState.h"
#include "game/screens/TitleState.h"
#include "tests/game/play/GeneratedSong.h"
#include "tests/game/screens/access/TitleStateAccess.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/assets/Assets.h"
#include "platform/audio/OpenAlBackend.h"
#include "platform/audio/SoundMixer.h"
#include "runtime/Diagnostics.h"

namespace fs = std::filesystem;

namespace {

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage = apptest::startFreshProgram("gx-run");
    savedCwd = fs::current_path();
    fs::current_path(GX_SOURCE_DIR);
    rt::setTraceSink([this](std::string_view l) {
      std::lock_guard lock(linesMutex);
      lines.emplace_back(l);
    });
  }

  void TearDown() override {
    rt::setTraceSink(nullptr);
    fs::current_path(savedCwd);
    fs::remove_all(storage);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  // The run's trace lines so far (the program's worker threads trace too).
  std::vector<std::string> traced() {
    std::lock_guard lock(linesMutex);
    return lines;
  }
  template <class Pred>
  bool anyLine(Pred pred) {
    const std::vector<std::string> seen = traced();
    return std::any_of(seen.begin(), seen.end(), pred);
  }
  template <class Pred>
  std::ptrdiff_t countLines(Pred pred) {
    const std::vector<std::string> seen = traced();
    return std::count_if(seen.begin(), seen.end(), pred);
  }

  fs::path storage, savedCwd;

 private:
  std::mutex linesMutex;
  std::vector<std::string> lines;  // the trace lines of the run
};

TEST_F(ProgramRunTest, OpensTheWindowCachesAndReachesTheTitle) {

  app::ProgramHooks hooks;
  int width = 0, height = 0;
  std::string title;
  int32_t maxTextureSize = 0;
  bool sawCaching = false, sawTitle = false;
  hooks.firstFrame = [&](platform::Application& application) {
    const auto& window = application.get_window();
    ASSERT_TRUE(window);
    width = window->get_width();
    height = window->get_height();
    title = window->get_title();
    // The graphics cache asks the render context the window opened.
    maxTextureSize = gx::BitmapFrontEnd::instance()->get_maxTextureSize();
  };
  hooks.injectEvents = [&](platform::Application&) {
    // Tests share one X display: another test's window can take the focus,
    // and a game without focus pauses, which would hold the caching screen.
    gx::GxG::autoPause = false;
    const auto& state = gx::GxG::get_state();
    sawCaching = sawCaching || dynamic_cast<game::Caching*>(state.get());
    sawTitle = sawTitle || dynamic_cast<game::TitleState*>(state.get());
  };
  // The quit comes once the title screen is up, as a closed window would.
  hooks.stopRequested = [&] { return sawTitle; };
  // The window's checks follow the first frame, which is always drawn; no
  // check reads a later one.
  hooks.drawFrame = [] { return false; };
  const int code = app::ApplicationMain::run({}, hooks);

  EXPECT_EQ(code, 0);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  EXPECT_EQ(title, "VSMarlo");
  EXPECT_GE(maxTextureSize, 1024);  // GL 3.3 promises at least this much
  EXPECT_FALSE(gx::BitmapFrontEnd::maxTextureSizeQuery);  // let go with the renderer
  EXPECT_TRUE(sawCaching);
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(anyLine([](const std::string& l) { return l.ends_with(" Finished caching..."); }));
  // The generated songs' tracks stay in the sound cache for the run.
  EXPECT_TRUE(platform::Assets::getSound("songs:assets/songs/tutorial/Inst.ogg"));
}

// A machine without a sound card: every sound plays silently on the game
// loop's clock, so the title's intro runs on the menu music's beats to the
// title, as it does with one.
TEST_F(ProgramRunTest, WithoutAnOutputDeviceTheTitleIntroRunsOnTheSilentMusic) {
  // The real backend, finding no device (as on a machine without one).
  platform::SoundMixer::setBackend(std::make_unique<platform::OpenAlBackend>("no such output device"));

  app::ProgramHooks hooks;
  hooks.clock = std::make_shared<platform::ManualClock>();  // every frame one step
  bool uncovered = false;
  // Frames of the title only: the caching before it takes as many frames as
  // the machine needs.
  int titleFrames = 0;
  double musicTime = 0;
  hooks.injectEvents = [&](platform::Application&) {
    gx::GxG::autoPause = false;
    if (auto* title = dynamic_cast<game::TitleState*>(gx::GxG::get_state().get())) {
      ++titleFrames;
      uncovered = gametest::TitleStateAccess::skippedIntro(*title);
      if (gx::GxG::sound && gx::GxG::sound->music) musicTime = gx::GxG::sound->music->get_time();
    }
  };
  // Beat 16 of the menu music uncovers the title, 9.4 s in; a music that
  // never moved would hold the black intro for good.
  hooks.stopRequested = [&] { return uncovered || titleFrames > 120 * 30; };
  const int code = app::ApplicationMain::run({"--window-width=640", "--window-height=360"}, hooks);

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(uncovered) << "after " << titleFrames << " frames of the title, the music at " << musicTime << " ms";
  EXPECT_GT(musicTime, 9000);
  EXPECT_EQ(countLines([](const std::string& l) { return l.find("Audio: ") != std::string::npos; }),
            1);
  EXPECT_TRUE(anyLine([](const std::string& l) {
    return l.ends_with("Audio: no output device; sounds play silently");
  }));
}

// The same machine: from the title, a song (its tracks cut to 3 s, a few
// notes) plays on the silent music through its count-in to its end, once.
TEST_F(ProgramRunTest, WithoutAnOutputDeviceASongPlaysToItsEnd) {
  platform::SoundMixer::setBackend(std::make_unique<platform::OpenAlBackend>("no such output device"));
  constexpr double TRACK_S = 3;

  app::ProgramHooks hooks;
  hooks.clock = std::make_shared<platform::ManualClock>();
  bool started = false, songStarted = false;
  int framesAfterEnd = -1, frames = 0;
  double lastPosition = 0;
  hooks.injectEvents = [&](platform::Application&) {
    gx::GxG::autoPause = false;
    ++frames;
    const rt::Ref<gx::GxState>& state = gx::GxG::get_state();
    if (!started && dynamic_cast<game::TitleState*>(state.get())) {
      started = true;
      platform::Assets::pinSound("songs:assets/songs/lanternfall/Inst.ogg", gametest::generatedTrack(TRACK_S));
      platform::Assets::pinSound("songs:assets/songs/lanternfall/Voices.ogg", gametest::generatedTrack(TRACK_S));
      game::songSetup().setSong(game::Song::parseJSONshit(
          R"({"song": {"song": "Lanternfall", "bpm": 120, "speed": 1, "needsVoices": true, "player1": "bf",)"
          R"( "player2": "dad", "stage": "stage", "notes": [{"lengthInSteps": 16, "mustHitSection": true,)"
          R"( "sectionNotes": [[500, 0, 0], [1000, 1, 0], [1500, 2, 200], [2000, 3, 0]]}]}})"));
      game::songSetup().isStoryMode = false;
      game::songSetup().storyWeek = 1;
      game::songSetup().storyDifficulty = 1;
      gx::GxG::switchState(game::LoadingState::getNextState(rt::New<game::PlayState>(), false));
    }
    if (auto* play = dynamic_cast<game::PlayState*>(state.get())) {
      songStarted = songStarted || play->clock().songStarted();
      if (play->clock().songStarted()) lastPosition = std::max(lastPosition, game::Conductor::songPosition);
    }
    if (framesAfterEnd >= 0) ++framesAfterEnd;
    else if (anyLine([](const std::string& l) { return l.ends_with("WENT BACK TO FREEPLAY??"); }))
      framesAfterEnd = 0;
  };
  // A few frames past the end (it comes once), or a song that never ended.
  hooks.stopRequested = [&] { return framesAfterEnd > 60 || frames > 120 * 60; };
  const int code = app::ApplicationMain::run({"--window-width=640", "--window-height=360"}, hooks);

  EXPECT_EQ(code, 0);
  EXPECT_TRUE(started);
  EXPECT_TRUE(songStarted);
  EXPECT_GT(framesAfterEnd, 60) << "the song's end, after " << frames << " frames, the song at " << lastPosition;
  EXPECT_GT(lastPosition, TRACK_S * 1000 - 100);
  EXPECT_EQ(countLines([](const std::string& l) { return l.ends_with("WENT BACK TO FREEPLAY??"); }),
            1);
  EXPECT_TRUE(anyLine([](const std::string& l) {
    return l.ends_with("Audio: no output device; sounds play silently");
  }));
}

}  // namespace
