// Every setting the options screens change survives a restart: one driver,
// the real program run headless from the project folder, started as two
// processes over one storage folder. The first run starts on an empty save
// and changes every setting with scripted keys, a scripted pad and mouse;
// the second reads them back (the doubles to the bit), sees every row's new
// text, plays the rebound lane and finds the rating sprite where it was
// dropped. A run killed right after the update that pressed a switch leaves
// the switch on disk, and a frame-rate cap of 290 comes back as 120.
#include <gtest/gtest.h>

#include <SDL_gamecontroller.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/util/GxSave.h"
#include "engine/util/Unserializer.h"
#include "game/data/PlayerSettings.h"
#include "game/screens/Boot.h"
#include "game/screens/Caching.h"
#include "game/screens/GameplayCustomizeState.h"
#include "game/screens/KeyBindMenu.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/TitleState.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "tests/game/screens/access/AlphabetAccess.h"
#include "tests/game/screens/access/GameplayCustomizeStateAccess.h"
#include "tests/game/screens/access/KeyBindMenuAccess.h"
#include "tests/game/screens/access/MainMenuStateAccess.h"
#include "tests/game/screens/access/OptionsMenuAccess.h"
#include "tests/game/screens/access/TitleStateAccess.h"

using gametest::AlphabetAccess;
using gametest::GameplayCustomizeStateAccess;
using gametest::KeyBindMenuAccess;
using gametest::MainMenuStateAccess;
using gametest::OptionsMenuAccess;
using gametest::TitleStateAccess;

extern char** environ;

namespace fs = std::filesystem;

namespace {

using game::GameplayCustomizeState;
using game::KeyBindMenu;
using game::OptionsMenu;
using gx::GxKey;
using Rows = std::vector<std::string>;

constexpr const char* PHASE = "GX_OPTIONS_RUN";
constexpr double DROP_X = 400, DROP_Y = 250;

// The screen as a T, when it is current and its entry transition is over.
template <class T>
T* on() {
  T* s = dynamic_cast<T*>(gx::GxG::get_state().get());
  return s && !s->subState ? s : nullptr;
}

KeyBindMenu* bindMenu() {
  auto* options = dynamic_cast<OptionsMenu*>(gx::GxG::get_state().get());
  return options ? dynamic_cast<KeyBindMenu*>(options->subState.get()) : nullptr;
}

Rows rowTexts(OptionsMenu& menu) {
  Rows texts;
  for (const auto& m : *OptionsMenuAccess::grpControls(menu)->members)
    if (auto* row = dynamic_cast<game::Alphabet*>(m.get())) texts.push_back(AlphabetAccess::text(*row));
  return texts;
}

std::string bar() { return OptionsMenu::versionShit ? OptionsMenu::versionShit->text : std::string(); }

rt::Record& data() { return *gx::GxG::save->data; }

// A scripted player: steps that each wait until the game answers true, then
// act (keys go down at once and up a few frames later) and wait a few frames.
class Script {
 public:
  struct Step {
    std::function<bool()> ready;
    std::function<void()> act;
  };
  bool done = false;
  bool failed = false;
  size_t at = 0;
  // Run at the start of every frame but the first: after the last update.
  std::function<void()> afterUpdate;

  void add(std::function<bool()> ready, std::function<void()> act) { steps_.push_back({std::move(ready), std::move(act)}); }
  // Keys on the screen T once it answers.
  template <class T>
  void keys(std::initializer_list<int32_t> codes) {
    for (int32_t code : codes) add([] { return on<T>() != nullptr; }, [this, code] { tap(code); });
  }

  void frame(platform::Application& application) {
    app_ = &application;
    gx::GxG::autoPause = false;
    if (afterUpdate && frames_ > 0) afterUpdate();
    // The caching screen waits on its worker thread: frames cost nothing
    // headless, so they are not counted there.
    if (!gx::GxG::game || dynamic_cast<game::Caching*>(gx::GxG::get_state().get())) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    if (++frames_ > kMaxFrames) {
      failed = done = true;
      return;
    }
    for (auto it = ups_.begin(); it != ups_.end();) {
      if (--it->first > 0) {
        ++it;
        continue;
      }
      it->second();
      it = ups_.erase(it);
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (at >= steps_.size()) {
      done = true;
      return;
    }
    if (!steps_[at].ready()) return;
    steps_[at++].act();
    wait_ = kSettle;
  }

  void tap(int32_t code) {
    send(true, code);
    ups_.emplace_back(kHold, [code] { send(false, code); });
  }
  static void send(bool down, int32_t code) {
    platform::Lib::get_current()->get_stage()->dispatchEvent(rt::New<platform::KeyboardEvent>(
        down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false,
        code >= 'A' && code <= 'Z' ? code : 0, code));
  }
  void padTap(int32_t button) {
    pad().queueControllerButton(device, button, true);
    ups_.emplace_back(kHold, [this, button] { pad().queueControllerButton(device, button, false); });
  }
  void mouse(platform::OsEvent::Type type, double x, double y) {
    pad().queueMouse(type, x, y, platform::OsEvent::Left);
  }
  platform::HeadlessBackend& pad() { return *app_->headless(); }

  int32_t device = -1;

 private:
  // Held for three frames: at any cap one update sees the key go down.
  static constexpr int kHold = 3;
  static constexpr int kSettle = 5;
  static constexpr int kMaxFrames = 120 * 300;
  std::vector<Step> steps_;
  std::vector<std::pair<int, std::function<void()>>> ups_;
  platform::Application* app_ = nullptr;
  int frames_ = 0;
  int wait_ = 0;
};

// From the title to the options screen's category list.
void toOptions(Script& s) {
  auto titleReady = [] {
    auto* t = dynamic_cast<game::TitleState*>(gx::GxG::get_state().get());
    return t && TitleStateAccess::logoBl(*t) && game::TitleState::initialized && !TitleStateAccess::transitioning(*t) &&
           !t->subState;
  };
  s.add(titleReady, [&s] { s.tap(GxKey::ENTER); });  // skips the intro
  // Confirms; when the intro had ended on its own first (a slow machine),
  // the first accept already left the title.
  auto leaving = [] {
    auto* t = dynamic_cast<game::TitleState*>(gx::GxG::get_state().get());
    return !t || TitleStateAccess::transitioning(*t);
  };
  s.add([=] { return titleReady() || leaving(); }, [&s, titleReady] {
    if (titleReady()) s.tap(GxKey::ENTER);
  });
  auto menuAt = [](int32_t i) {
    return [i] {
      auto* m = on<game::MainMenuState>();
      return m && !MainMenuStateAccess::selectedSomethin(*m) && MainMenuStateAccess::curSelected(*m) == i &&
             game::MainMenuState::finishedFunnyMove;
    };
  };
  for (int32_t i = 0; i < 3; ++i) s.add(menuAt(i), [&s] { s.tap(GxKey::DOWN); });
  s.add(menuAt(3), [&s] { s.tap(GxKey::ENTER); });
}

// Toggles every row of the open category but the one at skip.
void toggleAll(Script& s, int32_t rows, int32_t skip = -1) {
  for (int32_t i = 0; i < rows; ++i) {
    if (i != skip) s.keys<OptionsMenu>({GxKey::ENTER});
    s.keys<OptionsMenu>({GxKey::DOWN});
  }
}

// The first run: every setting changed.
void changeEverything(Script& s) {
  toOptions(s);
  s.keys<OptionsMenu>({GxKey::ENTER});                                        // Gameplay
  s.keys<OptionsMenu>({GxKey::DOWN, GxKey::ENTER, GxKey::DOWN, GxKey::ENTER});  // Downscroll, Ghost Tapping
  s.keys<OptionsMenu>({GxKey::DOWN, GxKey::LEFT, GxKey::LEFT, GxKey::LEFT, GxKey::LEFT, GxKey::LEFT});  // 5 frames
  s.keys<OptionsMenu>({GxKey::DOWN, GxKey::DOWN, GxKey::RIGHT, GxKey::RIGHT});  // Scroll Speed 1.2
  s.keys<OptionsMenu>({GxKey::DOWN, GxKey::ENTER, GxKey::DOWN, GxKey::ENTER});  // Accuracy Mode, Reset Button
  s.add([] { return on<OptionsMenu>() != nullptr; }, [] { Script::send(true, GxKey::SHIFT); });
  s.keys<OptionsMenu>({GxKey::RIGHT, GxKey::RIGHT, GxKey::RIGHT});  // three offset steps
  s.add([] { return on<OptionsMenu>() != nullptr; }, [] { Script::send(false, GxKey::SHIFT); });
  s.keys<OptionsMenu>({GxKey::ESCAPE, GxKey::DOWN, GxKey::ENTER});  // Appearance
  toggleAll(s, 7);
  s.keys<OptionsMenu>({GxKey::ESCAPE, GxKey::DOWN, GxKey::DOWN, GxKey::ENTER});  // Misc
  toggleAll(s, 8, 1);
  s.keys<OptionsMenu>({GxKey::ESCAPE, GxKey::ENTER, GxKey::ENTER});  // Gameplay, Key Bindings
  auto menuIn = [](const char* state) {
    return [state] { return bindMenu() && KeyBindMenuAccess::state(*bindMenu()) == state; };
  };
  s.add(menuIn("select"), [&s] { s.tap(GxKey::ENTER); });
  s.add(menuIn("waiting"), [&s] { s.tap(GxKey::J); });
  // The pad comes now: plugged in before the start-up, it would have put the
  // menu in pad mode.
  s.add(menuIn("select"), [&s] { s.device = s.pad().addController(std::string("XInput Controller")); });
  s.add(menuIn("select"), [&s] { s.tap(GxKey::TAB); });
  s.add(menuIn("select"), [&s] { s.tap(GxKey::DOWN); });
  s.add([] { return bindMenu() && KeyBindMenuAccess::frames(*bindMenu()) > 10; },
        [&s] { s.padTap(SDL_CONTROLLER_BUTTON_START); });
  s.add(menuIn("waiting"), [&s] { s.padTap(SDL_CONTROLLER_BUTTON_X); });
  s.add([] { return bindMenu() && KeyBindMenuAccess::gpKeys(*bindMenu())[1] == rt::Value("X"); },
        [&s] { s.tap(GxKey::ESCAPE); });
  s.keys<OptionsMenu>({GxKey::UP, GxKey::ENTER});  // Customize Gameplay
  // The rating sprite, grabbed just above its bottom centre and dropped.
  auto grab = std::make_shared<std::pair<double, double>>();
  s.add([] { return on<GameplayCustomizeState>() != nullptr; },
        [&s, grab] {
          gx::GxSprite& sick = *GameplayCustomizeStateAccess::sick(*on<GameplayCustomizeState>());
          *grab = {sick.x + sick.width * 0.5, sick.y + sick.height - 1};
          s.mouse(platform::OsEvent::Type::MouseDown, grab->first, grab->second);
        });
  for (int i = 1; i <= 10; ++i)
    s.add([] { return true; },
          [&s, grab, i] {
            s.mouse(platform::OsEvent::Type::MouseMove, grab->first + (DROP_X - grab->first) * i / 10,
                    grab->second + (DROP_Y - grab->second) * i / 10);
          });
  s.add([] { return true; }, [&s] { s.mouse(platform::OsEvent::Type::MouseUp, DROP_X, DROP_Y); });
  s.keys<GameplayCustomizeState>({GxKey::ESCAPE});
  s.keys<OptionsMenu>({GxKey::ENTER, GxKey::DOWN, GxKey::DOWN, GxKey::DOWN, GxKey::DOWN, GxKey::RIGHT});  // 130
  s.add([] { return data().get("fpsCap") == rt::Value(130); }, [] {});
}

// Every key as the first run left it (the doubles as the same sums).
void expectEverySetting() {
  rt::Record& d = data();
  const double speed = 1 + 0.1 + 0.1;
  const double offset = 0 + 0.1 + 0.1 + 0.1;
  EXPECT_EQ(d.get("scrollSpeed").asNumber(), speed);
  EXPECT_TRUE(d.get("scrollSpeed").isFloat());
  EXPECT_EQ(d.get("offset").asNumber(), offset);
  EXPECT_TRUE(d.get("offset").isFloat());
  for (const auto& [key, value] : std::vector<std::pair<const char*, rt::Value>>{
           {"frames", rt::Value(5)},           {"fpsCap", rt::Value(130)},       {"accuracyMod", rt::Value(0)},
           {"downscroll", rt::Value(true)},    {"ghost", rt::Value(false)},      {"resetButton", rt::Value(true)},
           {"distractions", rt::Value(false)}, {"camzoom", rt::Value(false)},    {"fpsRain", rt::Value(true)},
           {"accuracyDisplay", rt::Value(false)}, {"npsDisplay", rt::Value(true)}, {"songPosition", rt::Value(true)},
           {"cpuStrums", rt::Value(true)},     {"fps", rt::Value(true)},         {"flashing", rt::Value(false)},
           {"watermark", rt::Value(false)},    {"scoreScreen", rt::Value(false)}, {"inputShow", rt::Value(true)},
           {"optimize", rt::Value(true)},      {"botplay", rt::Value(true)},     {"leftBind", rt::Value("J")},
           {"downBind", rt::Value("S")},       {"gpdownBind", rt::Value("X")},   {"changedHit", rt::Value(true)}}) {
    EXPECT_EQ(d.get(key), value) << key;
    EXPECT_EQ(d.get(key).kind(), value.kind()) << key;
  }
  EXPECT_TRUE(d.get("frames").isInt() && d.get("accuracyMod").isInt());
}

// The second run: everything read back.
void readEverything(Script& s) {
  toOptions(s);
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] {
          expectEverySetting();
          EXPECT_EQ(bar(), "Offset (Left, Right, Shift for slow): 0.3 - Description - none");
        });
  s.keys<OptionsMenu>({GxKey::ENTER});
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] {
          EXPECT_EQ(rowTexts(*on<OptionsMenu>()),
                    (Rows{"Key Bindings", "Downscroll", "No Ghost Tapping", "Safe Frames", "FPS Cap", "Scroll Speed",
                          "Accuracy Mode: Accurate", "Reset Button on", "Customize Gameplay"}));
        });
  // The bar of each value row as the selection passes it.
  s.keys<OptionsMenu>({GxKey::DOWN, GxKey::DOWN, GxKey::DOWN});
  for (const char* value : {"Safe Frames: 5 - SIK: 23ms GD: 45ms BD: 68ms SHT: 83ms TOTAL: 83ms",
                            "Current FPS Cap: 130", "Current Scroll Speed: 1.2"})
    s.add([] { return on<OptionsMenu>() != nullptr; },
          [&s, value] {
            EXPECT_EQ(bar().substr(0, bar().find(" - Description - ")), value);
            s.tap(GxKey::DOWN);
          });
  s.keys<OptionsMenu>({GxKey::ESCAPE, GxKey::DOWN, GxKey::ENTER});
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] {
          EXPECT_EQ(rowTexts(*on<OptionsMenu>()),
                    (Rows{"Distractions off", "Camera Zoom off", "FPS Rainbow on", "Accuracy off", "NPS Display on",
                          "Song Position on", "Light CPU Strums"}));
        });
  s.keys<OptionsMenu>({GxKey::ESCAPE, GxKey::DOWN, GxKey::DOWN, GxKey::ENTER});
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] {
          EXPECT_EQ(rowTexts(*on<OptionsMenu>()),
                    (Rows{"FPS Counter on", "Load replays", "Flashing Lights off", "Watermarks off", "No Score Screen",
                          "Extended Score Info", "Optimization ON", "BotPlay on"}));
        });
  // Player one's left lane: on J, no longer on A.
  s.add([] { return on<OptionsMenu>() != nullptr; }, [] { Script::send(true, GxKey::J); });
  s.add([] { return true; },
        [] {
          EXPECT_TRUE(game::PlayerSettings::player1->controls->get_LEFT());
          Script::send(false, GxKey::J);
        });
  s.add([] { return true; }, [] { Script::send(true, GxKey::A); });
  s.add([] { return true; },
        [] {
          EXPECT_FALSE(game::PlayerSettings::player1->controls->get_LEFT());
          Script::send(false, GxKey::A);
        });
  s.keys<OptionsMenu>({GxKey::ESCAPE, GxKey::ENTER, GxKey::UP, GxKey::ENTER});
  s.add([] { return on<GameplayCustomizeState>() != nullptr; },
        [] {
          gx::GxSprite& sick = *GameplayCustomizeStateAccess::sick(*on<GameplayCustomizeState>());
          EXPECT_EQ(sick.x, data().get("changedHitX").asNumber());
          EXPECT_EQ(sick.y, data().get("changedHitY").asNumber());
          EXPECT_NEAR(sick.x, DROP_X - sick.width * 0.5, 2);
          EXPECT_NEAR(sick.y, DROP_Y - sick.height, 2);
        });
}

// A run killed with SIGKILL right after the update that pressed a switch;
// before that the cap goes to 290 (shift held: a step every frame).
void pressThenDie(Script& s) {
  toOptions(s);
  s.keys<OptionsMenu>({GxKey::ENTER, GxKey::DOWN, GxKey::DOWN, GxKey::DOWN, GxKey::DOWN});
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] {
          Script::send(true, GxKey::SHIFT);
          Script::send(true, GxKey::RIGHT);
        });
  s.add([] { return data().get("fpsCap") == rt::Value(290); },
        [] {
          Script::send(false, GxKey::RIGHT);
          Script::send(false, GxKey::SHIFT);
        });
  s.keys<OptionsMenu>({GxKey::UP, GxKey::UP, GxKey::UP});  // Downscroll
  s.add([] { return on<OptionsMenu>() && OptionsMenuAccess::curSelected(*on<OptionsMenu>()) == 1; },
        [&s] {
          s.tap(GxKey::ENTER);
          s.afterUpdate = [] {
            if (data().get("downscroll") == rt::Value(true)) raise(SIGKILL);
          };
        });
  s.add([] { return false; }, [] {});
}

// After the killed run: the switch is there, and the cap is 120 again.
void afterTheKill(Script& s) {
  toOptions(s);
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] {
          EXPECT_EQ(data().get("downscroll"), rt::Value(true));
          EXPECT_EQ(data().get("fpsCap"), rt::Value(120));
        });
  s.keys<OptionsMenu>({GxKey::ENTER, GxKey::DOWN, GxKey::DOWN, GxKey::DOWN, GxKey::DOWN});
  s.add([] { return on<OptionsMenu>() != nullptr; },
        [] { EXPECT_EQ(bar().substr(0, bar().find(" - Description - ")), "Current FPS Cap: 120"); });
}

// The driver: one phase of a run, named by the environment.
TEST(OptionsRunDriver, DISABLED_Run) {
  const char* phase = std::getenv(PHASE);
  ASSERT_TRUE(phase);
  app::bootProgram();
  game::resetScreens();
  fs::current_path(GX_SOURCE_DIR);
  Script script;
  const std::string p = phase;
  if (p == "change") changeEverything(script);
  else if (p == "read") readEverything(script);
  else if (p == "die") pressThenDie(script);
  else if (p == "after-kill") afterTheKill(script);
  else FAIL() << "unknown phase " << p;
  app::ProgramHooks hooks;
  hooks.headless = true;
  hooks.injectEvents = [&](platform::Application& application) { script.frame(application); };
  hooks.stopRequested = [&] { return script.done; };
  std::vector<std::string> lines;
  rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  const int code = app::ApplicationMain::run({}, hooks);
  rt::setTraceSink(nullptr);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(script.failed) << "waiting on step " << script.at;
  if (script.failed || ::testing::Test::HasFailure())
    for (size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i) std::cerr << lines[i] << "\n";
}

class OptionsRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage = fs::temp_directory_path() / ("gx-options-run-" + std::to_string(::getpid()));
    fs::remove_all(storage);
    fs::create_directories(storage);
  }
  void TearDown() override { fs::remove_all(storage); }

  // The driver's phase in a process of its own; its wait status.
  int start(const std::string& phase) {
    const std::string log = (storage / (phase + ".log")).string();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("GX_STORAGE_DIR=", 0) != 0) env.emplace_back(*e);
    env.push_back("GX_STORAGE_DIR=" + storage.string());
    env.push_back(std::string(PHASE) + "=" + phase);
    std::vector<std::string> args = {"/proc/self/exe", "--gtest_filter=OptionsRunDriver.DISABLED_Run",
                                     "--gtest_also_run_disabled_tests"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, 1, 2);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    waitpid(pid, &status, 0);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!passed && phase != "die") {
      std::ifstream in(log);
      std::cerr << "--- " << phase << " ---\n" << in.rdbuf() << "\n";
    }
    return status;
  }
  // The save file as the next run reads it.
  rt::Ref<rt::Record> onDisk() {
    std::ifstream in(storage / "oakbiscuit77" / "bopline.sol", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    rt::Value v = gx::Unserializer::run(text.str());
    return rt::Ref<rt::Record>(v.as<rt::Record>());
  }

  fs::path storage;
};

TEST_F(OptionsRunTest, EverySettingSurvivesARestart) {
  const int first = start("change");
  ASSERT_TRUE(WIFEXITED(first) && WEXITSTATUS(first) == 0);
  const int second = start("read");
  EXPECT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) == 0);
}

TEST_F(OptionsRunTest, AKilledRunKeepsTheSwitchItPressedAndACapOf290ComesBackAs120) {
  const int killed = start("die");
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
  rt::Ref<rt::Record> saved = onDisk();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->get("downscroll"), rt::Value(true));
  EXPECT_EQ(saved->get("fpsCap"), rt::Value(290));
  const int after = start("after-kill");
  EXPECT_TRUE(WIFEXITED(after) && WEXITSTATUS(after) == 0);
}

}  // namespace
