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
#include "game/screens/Caching.h"
#include "game/screens/TitleState.h"
#include "platform/app/Application.h"
#include "platform/app/Window.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"

namespace fs = std::filesystem;

namespace {

TEST(ProgramRunTest, OpensTheWindowCachesAndReachesTheTitle) {
#if defined(__SANITIZE_ADDRESS__)
  // The window system and OpenAL's start-up leave a few bytes in libraries
  // that are unloaded before the leak check, so no suppression can name them.
  __lsan_disable();
#endif
  app::bootProgram();
  // A fresh process: no game object yet, and no input manager of an earlier
  // run in the facade (the new game's keyboard would not be added beside it).
  gx::GxG::resetStatics();
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path storage = fs::temp_directory_path() / ("gx-run-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  const fs::path savedCwd = fs::current_path();
  fs::current_path(GX_SOURCE_DIR);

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
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  const int code = app::ApplicationMain::run({}, hooks);
  rt::setTraceSink(nullptr);
  fs::current_path(savedCwd);
  fs::remove_all(storage);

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
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

}  // namespace
