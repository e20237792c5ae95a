// The program as a player starts it: the real window on the X display, the
// generated content from the project folder, the loading screen, the caching
// screen and then the title screen. The run is driven by its hooks (frames
// seen, the state reached, a quit sent as an OS event), never by the clock.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/screens/Boot.h"
#include "game/screens/Caching.h"
#include "game/screens/TitleState.h"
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
#if defined(__SANITIZE_ADDRESS__)
    // The window system and OpenAL's start-up leave a few bytes in libraries
    // that are unloaded before the leak check, so no suppression can name them.
    __lsan_disable();
#endif
    // An earlier run's screen stops: the frame broadcast would update it.
    if (rt::Ref<gx::GxState> last = gx::GxG::get_state()) last->set_active(false);
    app::bootProgram();
    // A fresh process: no game object yet, and no input manager of an earlier
    // run in the facade (the new game's keyboard would not be added beside it).
    gx::GxG::resetStatics();
    game::resetScreens();
    setenv("ALSOFT_DRIVERS", "null", 0);
    storage = fs::temp_directory_path() / ("gx-run-" + std::to_string(::getpid()));
    setenv("GX_STORAGE_DIR", storage.c_str(), 1);
    savedCwd = fs::current_path();
    fs::current_path(GX_SOURCE_DIR);
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }

  void TearDown() override {
    rt::setTraceSink(nullptr);
    fs::current_path(savedCwd);
    fs::remove_all(storage);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  fs::path storage, savedCwd;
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
  const int code = app::ApplicationMain::run({}, hooks);

  EXPECT_EQ(code, 0);
  EXPECT_EQ(width, 1280);
  EXPECT_EQ(height, 720);
  EXPECT_EQ(title, "VSMarlo");
  EXPECT_GE(maxTextureSize, 1024);  // GL 3.3 promises at least this much
  EXPECT_FALSE(gx::BitmapFrontEnd::maxTextureSizeQuery);  // let go with the renderer
  EXPECT_TRUE(sawCaching);
  EXPECT_TRUE(sawTitle);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.ends_with(" Finished caching..."); }));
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
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("Audio: ") != std::string::npos; }),
            1);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.ends_with("Audio: no output device; sounds play silently");
  }));
}

}  // namespace
