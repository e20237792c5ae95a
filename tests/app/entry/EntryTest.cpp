// The program entry run in-process and headless: the window records, the
// configuration and the window options, the order of the start-up, and the
// root sprite's game size, frame-rate cap and frame counter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "app/entry/Main.h"
#include "app/entry/WindowRecords.h"
#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"

namespace fs = std::filesystem;

namespace {

using Log = std::vector<std::string>;

// Runs the program entry to its end inside the test process and checks what start-up does and in
// which order. The window record tests stay below that: they change a default record by config or
// options and read it as WindowAttributes. The EntryTest cases work through ProgramHooks, where
// trace and injectEvents write to one log, firstFrame looks at the live root sprite and
// stopRequested ends the run. Display list and game object are process-wide, so a run first clears
// the engine's statics. The frame counter is tested alone, with invented times.
app::Main* rootSprite() { return dynamic_cast<app::Main*>(platform::Lib::get_current()->getChildAt(0).get()); }

TEST(WindowRecordsTest, DefaultsFieldByField) {
  const platform::WindowAttributes a = app::toWindowAttributes(*app::defaultWindowRecord());
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_EQ(a.title, "VSMarlo");
  EXPECT_TRUE(a.resizable);
  for (bool off : {a.fullscreen, a.maximized, a.minimized, a.hidden, a.borderless, a.alwaysOnTop, a.allowHighDPI})
    EXPECT_FALSE(off);
  // All three read as false: by default the record asks for no frame rate and no position.
  EXPECT_FALSE(a.frameRate || a.x || a.y);
  EXPECT_TRUE(a.context.hardware);
  EXPECT_EQ(a.context.type, "");
  EXPECT_TRUE(a.context.depth && a.context.stencil);
  EXPECT_EQ(a.context.colorDepth, 32);
  EXPECT_EQ(a.context.antialiasing, 0);
  EXPECT_EQ(a.context.background, 0);
  EXPECT_FALSE(a.context.vsync);
  auto record = app::defaultWindowRecord();
  EXPECT_EQ(record->size(), 17u);  // sixteen fields and the context
  EXPECT_TRUE(record->get("element").isNull());
}

TEST(WindowRecordsTest, ConfigChangesOnlyFieldsTheRecordsHave) {
  auto record = app::defaultWindowRecord();
  auto config = rt::newRecord();
  config->set("width", 800);
  // Given at the top level of the config, yet it lands in the record's nested context.
  config->set("vsync", true);
  config->set("foo", 1);
  app::mergeWindowConfig(*record, rt::Value(config));
  const platform::WindowAttributes a = app::toWindowAttributes(*record);
  EXPECT_EQ(a.width, 800);
  EXPECT_TRUE(a.context.vsync);
  EXPECT_EQ(a.height, 720);
  EXPECT_FALSE(record->has("foo"));
  // A new default record still has 1280, so the merge touched only the record it was given.
  EXPECT_EQ(app::toWindowAttributes(*app::defaultWindowRecord()).width, 1280);
}

TEST(WindowRecordsTest, OptionsAreReadAsTheFieldsType) {
  Log lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto record = app::defaultWindowRecord();
  // "abc" and "1.5" are no whole numbers, so width and height keep 1280 and 720 and each leaves a
  // trace line, as does the unknown "nothing". "--other=2" lacks the window prefix and is passed
  // over silently, which makes three lines, not four.
  app::applyWindowOptions(*record, {"--window-width=abc", "--window-fullscreen=true", "--window-x=40",
                                    "--window-vsync=true", "--window-nothing=1", "--other=2", "--window-height=1.5"});
  // The sink refers to the local lines, so it has to go before the test returns.
  rt::setTraceSink(nullptr);
  const platform::WindowAttributes a = app::toWindowAttributes(*record);
  EXPECT_EQ(a.width, 1280);
  EXPECT_EQ(a.height, 720);
  EXPECT_TRUE(a.fullscreen);
  EXPECT_EQ(a.x, 40);
  EXPECT_TRUE(a.context.vsync);
  // Stops the test here if the count is off, because the next checks index three lines.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("--window-width=abc"), std::string::npos);
  EXPECT_NE(lines[1].find("--window-nothing=1"), std::string::npos);
  EXPECT_NE(lines[2].find("--window-height=1.5"), std::string::npos);
}

TEST(ApplicationMetaTest, FilledInOrder) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : app::ApplicationMain::meta()) keys.push_back(key);
  // Whole lists are compared, so a missing, added or moved key fails.
  EXPECT_EQ(keys, (std::vector<std::string>{"build", "company", "file", "name", "packageName", "version"}));
}

class EntryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { app::bootProgram(); }
  void SetUp() override {
    root = fs::temp_directory_path() / ("gx_entry_test_" + std::to_string(::getpid()));
    fs::create_directories(root / "storage");
    // The last argument replaces a value already set, so the run's saves go to this test's folder.
    setenv("GX_STORAGE_DIR", (root / "storage").c_str(), 1);
    auto config = rt::newRecord();
    config->set("rootPath", (root.string() + "/"));  // no manifests: every library is skipped
    hooks.headless = true;
    hooks.config = rt::Value(config);
    // Each step is logged with what existed at that moment: "resize main game" means the stage
    // root had a child and the game object was made, a bare "start" that neither was there.
    hooks.trace = [this](const std::string& step) {
      const auto& current = platform::Lib::get_current();
      const bool hasMain = current && current->get_numChildren() > 0;
      log.push_back(step + (hasMain ? " main" : "") + (gx::GxG::game ? " game" : ""));
    };
    hooks.injectEvents = [this](platform::Application&) {
      ++frames;
      log.push_back("frame");
    };
    // Three frames are enough to tell the first frame's steps from the later ones; the log
    // therefore holds three "frame" entries.
    hooks.stopRequested = [this] { return frames >= 3; };
  }
  void TearDown() override {
    // A static, so a changed value would reach the next test.
    app::Main::watermarks = true;
    fs::remove_all(root);
  }
  // Runs the entry once with the fixture's hooks and answers its exit code. The log, the lines and
  // the frame count are not cleared here, so a test that runs twice must reset what it relies on.
  // The trace sink captures the fixture and is removed before returning.
  int run(const std::vector<std::string>& args = {}) {
    gx::GxG::resetStatics();  // a fresh process: no game object yet
    rt::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
    const int code = app::ApplicationMain::run(args, hooks);
    rt::setTraceSink(nullptr);
    return code;
  }

  fs::path root;
  app::ProgramHooks hooks;
  Log log, lines;
  int frames = 0;
};

TEST_F(EntryTest, StartsOnceAfterTheLibrariesAndResizesBeforeTheFirstFrame) {
  EXPECT_EQ(run(), 0);
  // The loading screen is done in the first frame: start comes there, before
  // the root sprite and the game exist; resize after them, before the frame
  // is drawn.
  EXPECT_EQ(log, (Log{"frame", "start", "resize main game", "frame", "frame"}));
  size_t skipped = 0;
  for (const auto& l : lines) skipped += l.find("There is no asset library with an ID of") != std::string::npos;
  EXPECT_EQ(skipped, 11u);  // one line per missing manifest, and the game still started
}

TEST_F(EntryTest, FullScreenOptionDispatchesFullScreen) {
  EXPECT_EQ(run({"--window-fullscreen=true"}), 0);
  // The option adds one step, after the resize and still ahead of the second frame.
  EXPECT_EQ(log, (Log{"frame", "start", "resize main game", "fullScreen main game", "frame", "frame"}));
}

// The root sprite as the entry builds it on a stage of the given size.
struct ZoomCase {
  int width, height;
  double zoom;
  int gameWidth, gameHeight;
};

TEST_F(EntryTest, RootSpriteFitsTheGameToTheStage) {
  // The zoom is the smaller of width / 1280 and height / 720, and the game size is the stage
  // divided by it. For 1000x720 that is min(0.78125, 1) = 0.78125, giving 1000 / 0.78125 = 1280
  // and 720 / 0.78125 = 921.6, which becomes 922.
  for (const ZoomCase& c : {ZoomCase{1280, 720, 1, 1280, 720}, ZoomCase{1920, 1080, 1.5, 1280, 720},
                            ZoomCase{1000, 720, 0.78125, 1280, 922}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // The run before left this at 3, which would make stopRequested true from the outset.
    frames = 0;
    double zoom = 0;
    int gameWidth = 0, gameHeight = 0;
    // The values are copied out while the sprite is on the stage and compared after the run; if
    // the hook were not called, they would stay 0 and fail.
    hooks.firstFrame = [&](platform::Application&) {
      zoom = rootSprite()->zoom;
      gameWidth = rootSprite()->gameWidth;
      gameHeight = rootSprite()->gameHeight;
    };
    EXPECT_EQ(run({"--window-width=" + std::to_string(c.width), "--window-height=" + std::to_string(c.height)}), 0);
    EXPECT_DOUBLE_EQ(zoom, c.zoom);
    EXPECT_EQ(gameWidth, c.gameWidth);
    EXPECT_EQ(gameHeight, c.gameHeight);
  }
}

TEST_F(EntryTest, SetZoomKeepsTheGameSize) {
  hooks.firstFrame = [&](platform::Application&) {
    auto main = rt::New<app::Main>();
    // Set before the sprite joins the stage. On this 1000-pixel-wide window a fitted zoom would
    // give a height of 922; with a zoom already chosen the size stays 1280x720.
    main->zoom = 2;
    platform::Lib::get_current()->addChild(main);
    EXPECT_EQ(main->gameWidth, 1280);
    EXPECT_EQ(main->gameHeight, 720);
    // Takes the extra sprite away again, so the remaining frames run with the entry's own root
    // alone.
    platform::Lib::get_current()->removeChild(main);
  };
  EXPECT_EQ(run({"--window-width=1000"}), 0);
}

TEST_F(EntryTest, FrameCounterHiddenUntilToggledAndTheCapIsTheStages) {
  hooks.firstFrame = [&](platform::Application&) {
    gx::GxG::save->data->set("fps", true);  // the counter still starts hidden
    app::Main& main = *rootSprite();
    EXPECT_FALSE(main.fpsCounter->visible);
    main.toggleFPS(true);
    EXPECT_TRUE(main.fpsCounter->visible);
    // Finding the text at position 0 makes this a prefix check; the number after it depends on the
    // run.
    EXPECT_EQ(main.fpsCounter->get_text().rfind("FPS: ", 0), 0u);
    main.setFPSCap(60);
    EXPECT_EQ(main.getFPSCap(), 60);
    main.setFPSCap(60);  // the rate already set: harmless
    EXPECT_EQ(main.getFPSCap(), 60);
    // Compared as interface pointers, since a base part may lie at another address than the whole
    // object.
    EXPECT_EQ(&game::IMain::get(), static_cast<game::IMain*>(&main));
  };
  EXPECT_EQ(run(), 0);
}

TEST(FrameCounterTest, AveragesTheLastTwoSeconds) {
  platform::FPS counter;
  counter.construct(10, 3, 0xFFFFFF);
  int32_t t = 0;
  // Stamps run from 0 to 991 ms, 120 frames within the first second; the next loop puts 60 between
  // 1000 and 1983 ms.
  for (int i = 0; i < 120; ++i) counter.countFrame(t + i * 1000 / 120);
  t = 1000;
  for (int i = 0; i < 60; ++i) counter.countFrame(t + i * 1000 / 60);
  // The second second is not over yet, so the figure is still the first one's 120.
  EXPECT_EQ(counter.currentFPS, 120);
  // The frame at 2000 ms completes the second second, and the average becomes (120 + 60) / 2 = 90.
  counter.countFrame(2000);
  EXPECT_EQ(counter.currentFPS, 90);
  EXPECT_EQ(counter.get_text(), "FPS: 90");
}

}  // namespace
