// A player's walk through the front screens of the real program, in-process
// on the X display with a fixed step per frame and scripted keys: start,
// caching, the title (ENTER skips the intro, ENTER confirms), the main menu,
// each entry's screen and back, the donation page, BACK to a new title. The
// same walk over a content tree without the menu music, the title atlases
// and the intro text still completes. Scripted walks (Script: wait until
// the screen answers true, press a key) start a song from free play and a
// week from the story menu (with and without transitions: the switch, the
// statics, the sounds and music heard, the countdown after it), pin two
// switches asked for in one free-play frame, compare both screens with
// golden pictures, and play a story week's dialogue boxes over fixture
// dialogue files, sound and broken.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "tests/app/FreshProgram.h"
#include "app/entry/ApplicationMain.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxMouse.h"
#include "engine/math/GxRandom.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Highscore.h"
#include "game/data/Paths.h"
#include "game/data/Replay.h"
#include "game/data/Song.h"
#include "game/play/Boot.h"
#include "game/play/DialogueBox.h"
#include "game/play/Note.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "game/screens/Boot.h"
#include "game/screens/Caching.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/LuteboxPause.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/MenuCharacter.h"
#include "game/screens/MenuItem.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/PauseSubState.h"
#include "game/screens/ResultsScreen.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/assets/Assets.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/Sound.h"
#include "platform/audio/SoundMixer.h"
#include "platform/bitmap/Image.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GlBackend.h"
#include "platform/gpu/StageRenderer.h"
#include "runtime/Diagnostics.h"
#include "runtime/TextCase.h"
#include "tests/app/run/ScriptedInput.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/access/DialogueBoxAccess.h"
#include "tests/game/screens/access/FreeplayStateAccess.h"
#include "tests/game/screens/access/LoadReplayStateAccess.h"
#include "tests/game/screens/access/MainMenuStateAccess.h"
#include "tests/game/screens/access/OFLSpriteAccess.h"
#include "tests/game/screens/access/OptionsMenuAccess.h"
#include "tests/game/screens/access/ResultsScreenAccess.h"
#include "tests/game/screens/access/StoryMenuStateAccess.h"
#include "tests/game/screens/access/TitleStateAccess.h"

using gametest::DialogueBoxAccess;
using gametest::FreeplayStateAccess;
using gametest::LoadReplayStateAccess;
using gametest::MainMenuStateAccess;
using gametest::OFLSpriteAccess;
using gametest::OptionsMenuAccess;
using gametest::ResultsScreenAccess;
using gametest::StoryMenuStateAccess;
using gametest::TitleStateAccess;

namespace fs = std::filesystem;

namespace {

using game::MainMenuState;
using game::TitleState;
using gametest::ClockIn;
using gametest::LanesIn;
using gametest::PlayIn;

// One scripted player: each frame it looks at the current screen and presses
// at most one key (down this frame, up once an update has seen it).
class Walker {
 public:
  bool done = false;
  bool failed = false;
  std::vector<std::string> reached;  // the screens in the order they were reached
  std::vector<std::string> opened;   // addresses handed to the browser
  int glErrors = 0;

  void frame(platform::Application&) {
    // Tests share one X display: another test's window can take the focus.
    gx::GxG::autoPause = false;
    if (GLenum e = glGetError(); e != GL_NO_ERROR) ++glErrors;
    if (runtest::waitingOnCaching()) return step(gx::GxG::get_state().get());
    if (++frames_ > kMaxFrames) {
      failed = done = true;
      return;
    }
    if (pendingUp_) {
      if (!runtest::keyPressSeen(pendingUp_)) return;
      send(false, pendingUp_);
      pendingUp_ = 0;
      return;
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    step(gx::GxG::get_state().get());
  }
  // The GL error check reads what drawing leaves behind: one frame in 16 is
  // drawn, so every screen of the walk is drawn many times over, and the
  // others only update.
  bool drawFrame() const { return frames_ % 16 == 0; }

 private:
  static constexpr int kMaxFrames = 120 * 240;
  static constexpr int32_t ENTER = gx::GxKey::ENTER, DOWN = gx::GxKey::DOWN, ESCAPE = gx::GxKey::ESCAPE;

  void press(int32_t code, int waitAfter = 2) {
    send(true, code);
    pendingUp_ = code;
    wait_ = waitAfter;
  }
  static void send(bool down, int32_t code) {
    platform::Lib::get_current()->get_stage()->dispatchEvent(rt::New<platform::KeyboardEvent>(
        down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, 0, code));
  }
  void arrive(gx::GxState* state, const std::string& name) {
    if (state != last_) {
      reached.push_back(name);
      left_ = false;
    }
    last_ = state;
  }
  // Every entry at its place (the first menu's slide-in has ended).
  static bool settled(MainMenuState& menu) {
    if (!MainMenuStateAccess::menuItems(menu) || !MainMenuStateAccess::menuItems(menu)->members) return false;
    for (const auto& m : *MainMenuStateAccess::menuItems(menu)->members)
      if (auto* s = dynamic_cast<gx::GxSprite*>(m.get()); s && s->y != 60 + 160 * s->ID) return false;
    return true;
  }

  void step(gx::GxState* state) {
    if (dynamic_cast<game::Caching*>(state)) return arrive(state, "caching");
    if (reached.empty()) return;  // an earlier run's screen until this run's game starts
    if (auto* title = dynamic_cast<TitleState*>(state)) return onTitle(title);
    if (auto* menu = dynamic_cast<MainMenuState*>(state)) return onMenu(menu);
    if (dynamic_cast<game::StoryMenuState*>(state) || dynamic_cast<game::FreeplayState*>(state) ||
        dynamic_cast<game::OptionsMenu*>(state)) {
      arrive(state, rt::getClassName(rt::getClass(rt::Value(state))));
      // Its entry transition first, then BACK.
      if (!state->subState && !left_) {
        left_ = true;
        press(ESCAPE);
      }
    }
  }

  void onTitle(TitleState* title) {
    arrive(title, "title");
    if (backToTitle_) {
      done = true;  // a new title after the menu's BACK
      return;
    }
    if (!TitleStateAccess::logoBl(*title) || !TitleState::initialized || TitleStateAccess::transitioning(*title) ||
        title->subState)
      return;
    press(ENTER, 10);  // the first skips the intro, the second confirms
  }

  void onMenu(MainMenuState* menu) {
    arrive(menu, "menu");
    // The entry fade and the slide-in first.
    if (menu->subState || !settled(*menu) || MainMenuStateAccess::selectedSomethin(*menu) || left_) return;
    if (entry_ >= MainMenuStateAccess::optionShit(*menu).size()) {
      backToTitle_ = left_ = true;
      press(ESCAPE);
      return;
    }
    if (size_t(MainMenuStateAccess::curSelected(*menu)) != entry_) return press(DOWN);
    const bool donate = MainMenuStateAccess::optionShit(*menu)[entry_] == "donate";
    ++entry_;
    left_ = !donate;
    press(ENTER, donate ? 20 : 2);
  }

  int frames_ = 0;
  int wait_ = 0;
  int32_t pendingUp_ = 0;
  size_t entry_ = 0;
  bool left_ = false;  // the key that leaves this screen has been sent
  bool backToTitle_ = false;
  gx::GxState* last_ = nullptr;
};

// A scripted player: a list of steps, each waiting until the current screen
// answers true and then pressing its key (down this frame, up once an update
// has seen it) and waiting that many frames. The walk ends after the last step.
class Script {
 public:
  struct Step {
    std::function<bool(gx::GxState*)> ready;
    int32_t key = 0;  // 0: no key, the step only waits for ready
    int waitAfter = 2;
    std::function<void()> action = nullptr;  // run when ready, before the key
    int32_t withKey = 0;  // pressed and let go in the same frames as key
    // When it answers true while the step waits, the step is passed over.
    std::function<bool(gx::GxState*)> skip = nullptr;
  };
  bool done = false;
  bool failed = false;
  std::vector<std::string> opened;
  std::vector<std::string> reached;  // class names of the screens, in the order reached
  size_t stuckAt = 0;                // the step the walk last waited on
  std::function<void()> eachFrame;   // first thing of every frame (a fake audio clock)

  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {}

  void frame(platform::Application&) {
    gx::GxG::autoPause = false;
    if (eachFrame) eachFrame();
    gx::GxState* state = gx::GxG::get_state().get();
    if (state && state != last_) {
      const std::string name = rt::getClassName(rt::getClass(rt::Value(state)));
      reached.push_back(name.substr(name.rfind('.') + 1));
    }
    last_ = state;
    if (runtest::waitingOnCaching()) return;
    if (++frames_ > kMaxFrames) {
      failed = done = true;
      return;
    }
    stuckAt = next_;
    if (pendingUp_) {
      if (!runtest::keyPressSeen(pendingUp_) || (pendingWith_ && !runtest::keyPressSeen(pendingWith_))) return;
      send(false, pendingUp_);
      if (pendingWith_) send(false, pendingWith_);
      pendingUp_ = pendingWith_ = 0;
      return;
    }
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (next_ >= steps_.size()) {
      done = true;
      return;
    }
    const Step& step = steps_[next_];
    if (state && step.skip && step.skip(state)) {
      ++next_;
      return;
    }
    if (!state || !step.ready(state)) return;
    ++next_;
    if (step.action) step.action();
    if (step.key) {
      send(true, step.key);
      pendingUp_ = step.key;
    }
    if (step.key && step.withKey) {
      send(true, step.withKey);
      pendingWith_ = step.withKey;
    }
    wait_ = step.waitAfter;
  }

  size_t count(const std::string& name) const { return size_t(std::count(reached.begin(), reached.end(), name)); }
  // No check reads the window: the pictures compared are drawn by
  // screenshot() itself, so the window's frames only update.
  bool drawFrame() const { return false; }

  static void append(std::vector<Step>& steps, std::vector<Step> more) {
    for (Step& step : more) steps.push_back(std::move(step));
  }

  // The steps from the title screen to the main menu entry at index; onMenu
  // runs once the main menu has settled, before the first key there.
  static std::vector<Step> toMenuEntry(int32_t index, std::function<void()> onMenu = nullptr) {
    auto titleReady = [](gx::GxState* s) {
      auto* t = dynamic_cast<TitleState*>(s);
      return t && TitleStateAccess::logoBl(*t) && TitleState::initialized && !TitleStateAccess::transitioning(*t) &&
             !t->subState;
    };
    // The first accept skips the intro; when the intro had reached its end
    // on its own first (a slow machine), that accept already leaves the
    // title, and the second is passed over.
    auto leaving = [](gx::GxState* s) {
      auto* t = dynamic_cast<TitleState*>(s);
      return !t || TitleStateAccess::transitioning(*t);
    };
    std::vector<Step> steps = {{titleReady, gx::GxKey::ENTER, 10},
                               {titleReady, gx::GxKey::ENTER, 10, nullptr, 0, leaving}};
    if (onMenu) steps.push_back({[](gx::GxState* s) { return menuAt(s, 0); }, 0, 0, std::move(onMenu)});
    append(steps, fromMenuTo(index));
    return steps;
  }
  // From a settled main menu with its first entry selected, into the entry at index.
  static std::vector<Step> fromMenuTo(int32_t index) {
    std::vector<Step> steps;
    for (int32_t i = 0; i < index; ++i)
      steps.push_back({[i](gx::GxState* s) { return menuAt(s, i); }, gx::GxKey::DOWN});
    steps.push_back({[index](gx::GxState* s) { return menuAt(s, index); }, gx::GxKey::ENTER});
    return steps;
  }
  // After the play state has run that many frames, on to a new title screen,
  // where the other walks end too: a run that ends in the play state leaves
  // its game updating during the next run's first frames, where the play
  // state finds no main object.
  static std::vector<Step> playThenLeave(int frames) {
    auto playing = [](gx::GxState* s) { return dynamic_cast<game::PlayState*>(s) != nullptr; };
    std::vector<Step> steps = {{playing, 0, frames}};
    append(steps, leave(playing));
    return steps;
  }
  // Once ready, on to a new title screen.
  static std::vector<Step> leave(std::function<bool(gx::GxState*)> ready) {
    return {{std::move(ready), 0, 2, [] { gx::GxG::switchState(rt::New<TitleState>()); }},
            {[](gx::GxState* s) { return dynamic_cast<TitleState*>(s) != nullptr; }, 0, 2}};
  }
  // The play state of the story song (the chart's name, lower-cased), or null.
  static game::PlayState* playOf(gx::GxState* s, const std::string& song) {
    auto* play = dynamic_cast<game::PlayState*>(s);
    const rt::Ref<rt::Record>& chart = game::songSetup().song();
    if (!play || !chart || rt::toLowerCase(chart->get("song").toString()) != song) return nullptr;
    return play;
  }
  // The dialogue box the play state shows, or null.
  static game::DialogueBox* boxOf(gx::GxState* s) {
    game::DialogueBox* box = nullptr;
    if (auto* play = dynamic_cast<game::PlayState*>(s))
      play->walkMembers([&](gx::GxBasic& m) { box = box ? box : dynamic_cast<game::DialogueBox*>(&m); });
    return box;
  }
  // The song's box shows a line and takes accept.
  static std::function<bool(gx::GxState*)> boxTakesAccept(const std::string& song) {
    return [song](gx::GxState* s) {
      game::DialogueBox* box = playOf(s, song) ? boxOf(s) : nullptr;
      return box && DialogueBoxAccess::dialogueStarted(*box) && DialogueBoxAccess::inFade(*box) &&
             !DialogueBoxAccess::isEnding(*box);
    };
  }
  // One story song whose dialogue needs that many accepts (the first line
  // shown is firstLine, when given); then the song starts after one
  // countdown (its eight strum arrows); a pause opens and resumes, so keys
  // still reach the game; then the song ends, or for the last song the
  // walk leaves for a new title screen.
  static std::vector<Step> storySong(const std::string& song, int accepts, bool last,
                                     std::optional<std::string> firstLine = std::nullopt) {
    std::vector<Step> steps;
    for (int i = 0; i < accepts; ++i) {
      steps.push_back({boxTakesAccept(song), gx::GxKey::ENTER, 2, [i, firstLine] {
                         game::DialogueBox* box = boxOf(gx::GxG::get_state().get());
                         if (i == 0 && firstLine) {
                           EXPECT_EQ(DialogueBoxAccess::dialogueList(*box).at(0), *firstLine);
                         }
                       }});
    }
    auto started = [song](gx::GxState* s) {
      game::PlayState* play = playOf(s, song);
      return play && ClockIn::songStarted(*play) && !play->subState;
    };
    // Escape pauses and is no accept: the overlay cannot resume on the same press.
    steps.push_back({started, gx::GxKey::ESCAPE, 2, [song] {
                       SCOPED_TRACE(song);
                       EXPECT_EQ(game::NoteLanes::strumLineNotes->length, 8);
                       // A seed whose next draw keeps the rare other pause screen away.
                       gx::GxG::random->set_initialSeed(22222);
                     }});
    steps.push_back({[song](gx::GxState* s) { return playOf(s, song) && dynamic_cast<game::PauseSubState*>(s->subState.get()); },
                     gx::GxKey::ENTER});
    auto resumed = [song](gx::GxState* s) {
      game::PlayState* play = playOf(s, song);
      return play && !play->subState && !ClockIn::paused(*play);
    };
    if (!last) {
      steps.push_back({resumed, 0, 2, [] { game::PlayState::instance->endSong(); }});
      return steps;
    }
    steps.push_back({resumed, 0, 2, [] { gx::GxG::switchState(rt::New<TitleState>()); }});
    steps.push_back({[](gx::GxState* s) { return dynamic_cast<TitleState*>(s) != nullptr; }, 0, 2});
    return steps;
  }
  // From the title to the first song of week 1 ("Rarezivud", "Conflict",
  // "Dorizezoziduz") in story mode.
  static std::vector<Step> toWeekOne() {
    std::vector<Step> steps = toMenuEntry(0);
    steps.push_back({on<game::StoryMenuState>(), gx::GxKey::DOWN});
    steps.push_back({on<game::StoryMenuState>(), gx::GxKey::ENTER});
    return steps;
  }
  // The screen is a T whose entry transition has ended.
  template <class T>
  static std::function<bool(gx::GxState*)> on() {
    return [](gx::GxState* s) { return dynamic_cast<T*>(s) && !s->subState; };
  }

 private:
  static constexpr int kMaxFrames = 120 * 240;
  static bool menuAt(gx::GxState* s, int32_t index) {
    auto* menu = dynamic_cast<MainMenuState*>(s);
    if (!menu || menu->subState || MainMenuStateAccess::selectedSomethin(*menu) ||
        MainMenuStateAccess::curSelected(*menu) != index)
      return false;
    if (!MainMenuStateAccess::menuItems(*menu) || !MainMenuStateAccess::menuItems(*menu)->members) return false;
    for (const auto& m : *MainMenuStateAccess::menuItems(*menu)->members)
      if (auto* sp = dynamic_cast<gx::GxSprite*>(m.get()); sp && sp->y != 60 + 160 * sp->ID) return false;
    return true;
  }
  static void send(bool down, int32_t code) {
    platform::Lib::get_current()->get_stage()->dispatchEvent(rt::New<platform::KeyboardEvent>(
        down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, 0, code));
  }

  std::vector<Step> steps_;
  size_t next_ = 0;
  int frames_ = 0;
  int wait_ = 0;
  int32_t pendingUp_ = 0;
  int32_t pendingWith_ = 0;
  gx::GxState* last_ = nullptr;  // compared only, never read
};

class FrontWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    storage = apptest::startFreshProgram("gx-walk");
    savedCwd = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(savedCwd);
    fs::remove_all(storage);
    if (!copy.empty()) fs::remove_all(copy);
    game::resetScreens();
    // A walk that ends in the play state leaves its statics (the instance,
    // the characters) to the next run otherwise.
    game::resetPlay();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }

  // Runs the program from the folder; the walk's lines go to lines.
  template <class W>
  int walk(const fs::path& folder, W& walker) {
    fs::current_path(folder);
    MainMenuState::donateURL = "example.org/support";
    app::ProgramHooks hooks;
    clock = std::make_shared<platform::ManualClock>();
    hooks.clock = clock;
    hooks.firstFrame = [&](platform::Application& application) {
      application.urlOpener().setLauncher([&](const std::string& url) {
        walker.opened.push_back(url);
        return true;
      });
    };
    hooks.injectEvents = [&](platform::Application& application) { walker.frame(application); };
    hooks.stopRequested = [&] { return walker.done; };
    hooks.drawFrame = [&] { return walker.drawFrame(); };
    rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
    // A quarter of the pixels: the game's logical size stays 1280 x 720.
    const int code = app::ApplicationMain::run({"--window-width=640", "--window-height=360"}, hooks);
    rt::setTraceSink(nullptr);
    fs::current_path(savedCwd);
    return code;
  }

  // Runs the scripted walk from the folder; a walk that ran out of frames
  // names the step it waited on, the screens it reached and its last lines.
  void walkScript(const fs::path& folder, Script& script) {
    EXPECT_EQ(walk(folder, script), 0);
    EXPECT_FALSE(script.failed) << "waiting on step " << script.stuckAt << " after "
                                << ::testing::PrintToString(script.reached);
    if (script.failed)
      for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) std::cerr << lines[i] << "\n";
  }

  // The project folder through links, without the listed files and with
  // the written ones (path, content) in place of the project's.
  fs::path without(const std::set<std::string>& missing, const std::map<std::string, std::string>& written = {}) {
    copy = fs::temp_directory_path() / ("gx-walk-tree-" + std::to_string(::getpid()));
    fs::remove_all(copy);
    std::set<std::string> left = missing;
    for (const auto& [path, text] : written) left.insert(path);
    linkTree(GX_SOURCE_DIR, copy, "", left);
    for (const auto& [path, text] : written) std::ofstream(copy / path, std::ios::binary) << text;
    // The manifests' root is their folder's parent: a folder of its own, so
    // that parent is the copy, not the project.
    fs::remove(copy / "manifest");
    linkTree(fs::path(GX_SOURCE_DIR) / "manifest", copy / "manifest", "manifest", {});
    return copy;
  }

  // Sounds on the tests' backend: nothing is heard and positions move only
  // with the walk's frames, so the song clock never races the audio.
  platform::FakeAudioBackend* fakeAudio() {
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    platform::FakeAudioBackend* backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    return backend;
  }

  std::vector<std::string> lines;
  fs::path storage, savedCwd, copy;
  std::shared_ptr<platform::ManualClock> clock;  // of the last walk

 private:
  // Links each entry; a folder holding a missing file is made anew.
  static void linkTree(const fs::path& from, const fs::path& to, const std::string& rel,
                       const std::set<std::string>& missing) {
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
      const std::string name = e.path().filename().string();
      const std::string path = rel.empty() ? name : rel + "/" + name;
      if (missing.count(path)) continue;
      const bool holdsMissing = std::any_of(missing.begin(), missing.end(),
                                            [&](const std::string& m) { return m.rfind(path + "/", 0) == 0; });
      if (holdsMissing)
        linkTree(e.path(), to / name, path, missing);
      else
        fs::create_symlink(e.path(), to / name);
    }
  }
};

const std::vector<std::string> kWalk = {"caching", "title", "menu", "StoryMenuState", "menu", "FreeplayState",
                                        "menu",    "OptionsMenu", "menu", "title"};

TEST_F(FrontWalkTest, FromTheTitleThroughEveryMenuEntryAndBack) {
  Walker walker;
  const int code = walk(GX_SOURCE_DIR, walker);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(walker.failed);
  std::vector<std::string> names;
  for (const std::string& n : walker.reached) names.push_back(n.substr(n.rfind('.') + 1));
  EXPECT_EQ(names, kWalk);
  EXPECT_EQ(walker.opened, (std::vector<std::string>{"http://example.org/support"}));
  EXPECT_EQ(walker.glErrors, 0);
  for (const std::string& l : lines) {
    EXPECT_EQ(l.find("Error"), std::string::npos) << l;
    EXPECT_EQ(l.find("not found"), std::string::npos) << l;
    EXPECT_EQ(l.find("issing"), std::string::npos) << l;
  }
}

TEST_F(FrontWalkTest, WithoutTheMenuMusicTitleArtAndIntroTextTheWalkCompletes) {
  const std::set<std::string> missing = {"assets/music/freakyMenu.ogg",   "assets/images/MarloLogoBumpin.png",
                                         "assets/images/MarloLogoBumpin.xml", "assets/images/titleFerris.png",
                                         "assets/images/titleFerris.xml",  "assets/images/titleEnter.png",
                                         "assets/images/titleEnter.xml",   "assets/data/introText.txt"};
  Walker walker;
  const fs::path tree = without(missing);
  const int code = walk(tree, walker);

  EXPECT_EQ(code, 0);
  EXPECT_FALSE(walker.failed);
  std::vector<std::string> names;
  for (const std::string& n : walker.reached) names.push_back(n.substr(n.rfind('.') + 1));
  EXPECT_EQ(names, kWalk);
  EXPECT_EQ(walker.glErrors, 0);
  for (const char* asset : {"freakyMenu", "MarloLogoBumpin", "titleFerris", "titleEnter", "introText"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [&](const std::string& l) { return l.find(asset) != std::string::npos; }))
        << asset;
  // Every message about an asset names one that is missing.
  for (const std::string& l : lines) {
    if (l.find("issing") == std::string::npos && l.find("asset") == std::string::npos) continue;
    if (l.ends_with(" assets (DEFAULT)") || l.find(": cached ") != std::string::npos) continue;
    EXPECT_TRUE(std::any_of(missing.begin(), missing.end(),
                            [&](const std::string& m) { return l.find(m) != std::string::npos; }))
        << l;
  }
}

// The rare pause draw of a song in free play, forced by the seed of the next
// draw: its picture screen, whose replay starts the song again and whose
// cancel leads to the main menu.
TEST_F(FrontWalkTest, TheRarePauseScreenReplaysTheSongOrLeavesForTheMainMenu) {
  using game::LuteboxPause;
  using game::PlayState;
  auto rareSeed = [] {
    rt::Ref<gx::GxRandom> r = rt::New<gx::GxRandom>();
    for (int32_t seed = 1;; ++seed) {
      r->set_currentSeed(seed);
      if (r->float_(0, 100) < 0.1) return seed;
    }
  };
  gx::GxState* firstPlay = nullptr;  // compared only
  auto counting = [&](bool again) {
    return [&, again](gx::GxState* s) {
      auto* play = dynamic_cast<PlayState*>(s);
      return play && ClockIn::startedCountdown(*play) && !s->subState && (again ? s != firstPlay : true);
    };
  };
  std::vector<Script::Step> steps = Script::toMenuEntry(1);
  steps.push_back({Script::on<game::FreeplayState>(), gx::GxKey::ENTER});
  for (bool again : {false, true}) {
    steps.push_back({counting(again), gx::GxKey::ENTER, 2, [&, again] {
                       if (!again) firstPlay = gx::GxG::get_state().get();
                       gx::GxG::random->set_currentSeed(rareSeed());
                     }});
    if (again) steps.push_back({Script::on<LuteboxPause>(), gx::GxKey::LEFT});  // to cancel
    steps.push_back({Script::on<LuteboxPause>(), gx::GxKey::ENTER});
  }
  Script::append(steps, Script::leave(Script::on<MainMenuState>()));
  Script script(std::move(steps));
  walkScript(GX_SOURCE_DIR, script);
  EXPECT_EQ(script.count("LuteboxPause"), 2u);
  EXPECT_EQ(script.count("PlayState"), 2u);
  const std::vector<std::string> tail(script.reached.end() - 6, script.reached.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"PlayState", "LuteboxPause", "PlayState", "LuteboxPause", "MainMenuState",
                                            "TitleState"}));
}

// A story week over fixture dialogue files: "Rarezivud" without its file
// (the box closes by itself), "Conflict" with a "fade" line (open, advance,
// the fade that ignores accept, the next line, close; the countdown starts
// once, when the box has gone), "Dorizezoziduz" with an empty file.
TEST_F(FrontWalkTest, AStoryWeekThroughItsDialogueBoxesAndAFadeBetweenLines) {
  using game::DialogueBox;
  using game::PlayState;
  const std::string missing = "assets/data/rarezivud/rarezivudDialogue.txt";
  const fs::path tree = without({missing, "assets/replays"},
                                {{"assets/data/conflict/conflictDialogue.txt", ":ferris:Round two.\n:fade:...\n:bf:Beep bop!\n"},
                                 {"assets/data/dorizezoziduz/dorizezoziduzDialogue.txt", ""}});
  auto box = [] { return Script::boxOf(gx::GxG::get_state().get()); };
  auto conflictBox = [](std::function<bool(DialogueBox&)> test) {
    return [test](gx::GxState* s) {
      DialogueBox* b = Script::playOf(s, "conflict") ? Script::boxOf(s) : nullptr;
      return b && test(*b);
    };
  };
  rt::Ref<gx::GxTimer> countdown;
  std::vector<Script::Step> steps = Script::toWeekOne();
  Script::append(steps, Script::storySong("rarezivud", 0, false));
  // Open: the first line, Ferris's; advance to the fade.
  steps.push_back({Script::boxTakesAccept("conflict"), gx::GxKey::ENTER, 2, [&] {
                     EXPECT_EQ(DialogueBoxAccess::dialogueList(*box()).at(0), "Round two.");
                     EXPECT_EQ(DialogueBoxAccess::curCharacter(*box()), "ferris");
                     EXPECT_TRUE(DialogueBoxAccess::portraitFerris(*box())->visible);
                     EXPECT_FALSE(ClockIn::startedCountdown(*PlayState::instance));
                   }});
  // The fade: black, accept ignored.
  steps.push_back({conflictBox([](DialogueBox& b) { return !DialogueBoxAccess::inFade(b); }), gx::GxKey::ENTER, 2, [&] {
                     EXPECT_EQ(DialogueBoxAccess::dialogueList(*box()), std::vector<std::string>{":bf:Beep bop!"});
                   }});
  // The next line, once and whole; close.
  steps.push_back({conflictBox([](DialogueBox& b) { return DialogueBoxAccess::inFade(b); }), gx::GxKey::ENTER, 2, [&] {
                     EXPECT_EQ(DialogueBoxAccess::dialogueList(*box()), std::vector<std::string>{"Beep bop!"});
                     EXPECT_EQ(DialogueBoxAccess::curCharacter(*box()), "bf");
                     EXPECT_FALSE(DialogueBoxAccess::isEnding(*box()));
                     EXPECT_FALSE(ClockIn::startedCountdown(*PlayState::instance));
                   }});
  steps.push_back({[](gx::GxState* s) {
                     return Script::playOf(s, "conflict") && ClockIn::startedCountdown(*PlayState::instance);
                   },
                   0, 2, [&] {
                     EXPECT_TRUE(DialogueBoxAccess::isEnding(*box()));
                     EXPECT_FALSE(box()->exists);
                     countdown = PlayIn::startTimer(*PlayState::instance);
                   }});
  std::vector<Script::Step> conflictSong = Script::storySong("conflict", 0, false);
  conflictSong.front().action = [&, check = conflictSong.front().action] {
    EXPECT_EQ(PlayIn::startTimer(*PlayState::instance), countdown);
    check();
  };
  Script::append(steps, std::move(conflictSong));
  Script::append(steps, Script::storySong("dorizezoziduz", 0, true));
  Script script(std::move(steps));
  walkScript(tree, script);
  EXPECT_EQ(script.count("PlayState"), 3u);
  EXPECT_TRUE(countdown);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find("No dialogue") != std::string::npos; }),
            1)
      << "one line for the missing file";
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.find(missing) != std::string::npos; }));
}

// Broken dialogue files, one per song of the week: "fade" as the last line,
// lines without colons, invalid UTF-8 (read as U+FFFD). Each dialogue ends,
// its song starts and takes keys.
TEST_F(FrontWalkTest, BrokenDialogueFilesEndTheirBoxesAndTheWeekGoesOn) {
  const fs::path tree =
      without({"assets/replays"}, {{"assets/data/rarezivud/rarezivudDialogue.txt", ":ferris:Hi\n:fade:"},
                                   {"assets/data/conflict/conflictDialogue.txt", "Just words\nMore words\n"},
                                   {"assets/data/dorizezoziduz/dorizezoziduzDialogue.txt", ":bf:\xFF\xFE ok\n"}});
  std::vector<Script::Step> steps = Script::toWeekOne();
  Script::append(steps, Script::storySong("rarezivud", 1, false, "Hi"));
  Script::append(steps, Script::storySong("conflict", 2, false, "st words"));
  Script::append(steps, Script::storySong("dorizezoziduz", 1, true, "\xEF\xBF\xBD\xEF\xBF\xBD ok"));
  Script script(std::move(steps));
  walkScript(tree, script);
  EXPECT_EQ(script.count("PlayState"), 3u);
}

// ---- A fixture song through the results screen, its replay and the list ----

using game::PlayState;
using game::ResultsScreen;

constexpr double FRAME_MS = 1000.0 / 120;
// The clock moves 8 or 9 ms a frame: the first frame at or past (time - 4.5)
// is the frame nearest the time.
constexpr double NEAREST_MS = 4.5;
constexpr double SONG_END_MS = 9000;
const char* const GOLDEN_DIR = GX_SOURCE_DIR "/tests/engine/render/golden";

struct PlannedNote {
  double time;
  int32_t lane;
  std::optional<double> offset;  // none: not pressed, a miss
};

// Twelve player notes 500 ms apart from 2 s, at 120 bpm, each pressed at a
// planned offset: sick, good, bad, shit, early and late sicks, two misses,
// three sicks and an early good.
std::vector<PlannedNote> plannedNotes() {
  const std::optional<double> offsets[] = {0, 50, 95, 140, -10, 10, std::nullopt, std::nullopt, 0, 0, 5, -50};
  std::vector<PlannedNote> notes;
  for (int32_t i = 0; i < 12; ++i) notes.push_back({2000.0 + 500 * i, i % 4, offsets[i]});
  return notes;
}

// Notes 500 ms apart from 2 s, all pressed on time but the misses given.
std::vector<PlannedNote> onTimeNotes(int32_t count, std::set<int32_t> missed = {}) {
  std::vector<PlannedNote> notes;
  for (int32_t i = 0; i < count; ++i)
    notes.push_back({2000.0 + 500 * i, i % 4, missed.count(i) ? std::nullopt : std::optional<double>(0)});
  return notes;
}

std::string fixtureChart(const std::vector<PlannedNote>& notes = plannedNotes(), const std::string& song = "Tutorial") {
  std::ostringstream s;
  s << R"({"song": {"song": ")" << song << R"(", "bpm": 120, "speed": 1, "needsVoices": true, "player1": "bf",)"
    << R"( "player2": "gf", "gfVersion": "gf", "stage": "stage", "validScore": true, "notes": [)";
  for (int32_t section = 0; section < 5; ++section) {
    s << (section ? "," : "") << R"({"lengthInSteps": 16, "mustHitSection": true, "sectionNotes": [)";
    bool first = true;
    for (const PlannedNote& n : notes) {
      if (n.time < section * 2000 || n.time >= (section + 1) * 2000) continue;
      s << (first ? "" : ",") << "[" << n.time << "," << n.lane << ",0]";
      first = false;
    }
    s << "]}";
  }
  s << "]}}";
  return s.str();
}

const int32_t LANE_KEYS[] = {gx::GxKey::LEFT, gx::GxKey::DOWN, gx::GxKey::UP, gx::GxKey::RIGHT};

// What one played song showed: its results texts and picture, and each
// player note's judgement in chart order ("miss" for a note never hit).
struct Played {
  std::string title, combo, settings;
  std::vector<std::string> judged;
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
};

// The walk's record: the songs played, the play state being watched.
struct SongWalk {
  std::vector<Played> played;
  // Each song's own score and highest combo (as counted, one below the
  // results' figure) when its end came.
  std::vector<std::pair<int32_t, int32_t>> songEnds;
  gx::GxState* lastPlay = nullptr;  // compared only
  std::vector<rt::Ref<game::Note>> notes;
  platform::FakeAudioBackend* audio = nullptr;
  std::shared_ptr<platform::ManualClock> clock;
};

// Ready, at a whole multiple of 25 ms of the clock: the game's whole
// milliseconds repeat every 25 ms (8, 8, 9 at 120 frames a second), so a
// song started then meets every press on the same millisecond, however long
// the caching (or a slower frame rate before it) took.
std::function<bool(gx::GxState*)> inStep(const std::shared_ptr<SongWalk>& walk,
                                         std::function<bool(gx::GxState*)> ready) {
  return [walk, ready = std::move(ready)](gx::GxState* s) {
    return walk->clock && std::fmod(walk->clock->nowMs() + 0.5, 25.0) < 1.0 && ready(s);
  };
}

ResultsScreen* resultsOver(gx::GxState* s) {
  auto* play = dynamic_cast<PlayState*>(s);
  return play ? dynamic_cast<ResultsScreen*>(play->subState.get()) : nullptr;
}

// Every text in its place, the graph drawn twice and faded in.
bool resultsSettled(gx::GxState* s) {
  ResultsScreen* r = resultsOver(s);
  if (!r) return false;
  const auto& text = ResultsScreenAccess::text(*r);
  const auto& combo = ResultsScreenAccess::comboText(*r);
  const auto& graph = ResultsScreenAccess::graphSprite(*r);
  const auto& back = ResultsScreenAccess::anotherBackground(*r);
  return text && combo && graph && back && text->y == 20 && combo->y == 145 &&
         OFLSpriteAccess::_frameCount(*graph) == 2 && back->alpha == 0.6;
}

// The window's picture as the last frame drew it, without the cameras below
// the top one: the stage rendered again by a renderer of our own, then read
// back (0xFFRRGGBB, top-left first). The singers of the song's stage keep
// dancing beneath, and their dance has been seen to fall on another frame
// after other walks in the same process; the results screen and the HUD
// under it are the walk's alone.
void screenshot(Played& shot) {
  platform::Stage& stage = *platform::Lib::get_current()->get_stage();
  gx::GxG::mouse->set_visible(false);
  std::vector<gx::GxCamera*> hidden;
  const auto& cameras = gx::GxG::cameras->list;
  for (size_t i = 0; i + 1 < cameras.size(); ++i)
    if (cameras[i]->visible) {
      cameras[i]->set_visible(false);
      hidden.push_back(cameras[i].get());
    }
  platform::gpu::StageRenderer renderer(std::make_unique<platform::gpu::GlBackend>());
  shot.width = int32_t(stage.get_stageWidth());
  shot.height = int32_t(stage.get_stageHeight());
  renderer.render(stage, shot.width, shot.height);
  for (gx::GxCamera* camera : hidden) camera->set_visible(true);
  auto& gl = static_cast<platform::gpu::GlBackend&>(renderer.backend());
  shot.pixels = gl.readPixels(0, 0, shot.width, shot.height, shot.height);
  for (uint32_t& p : shot.pixels) p |= 0xFF000000u;
}

// The picture against the golden PNG (within 2/255 a channel), or, under
// GX_UPDATE_GOLDENS=1, written as it for review.
void expectGolden(const std::string& name, const Played& shot) {
  const std::vector<uint32_t>& px = shot.pixels;
  const int32_t w = shot.width, h = shot.height;
  ASSERT_EQ(px.size(), size_t(w) * size_t(h));
  const std::string path = std::string(GOLDEN_DIR) + "/" + name + ".png";
  auto write = [&](const std::string& file) {
    std::vector<uint8_t> rgba;
    for (uint32_t p : px)
      for (int shift : {16, 8, 0, 24}) rgba.push_back(uint8_t(p >> shift));
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
  };
  if (const char* update = std::getenv("GX_UPDATE_GOLDENS"); update && std::string(update) == "1") {
    ASSERT_TRUE(write(path)) << path;
    return;
  }
  rt::Ref<platform::Image> golden = platform::Image::fromFile(path);
  ASSERT_TRUE(golden) << "missing golden " << path << " (GX_UPDATE_GOLDENS=1 writes it)";
  ASSERT_EQ(golden->width, w);
  ASSERT_EQ(golden->height, h);
  int bad = 0;
  std::string first;
  for (size_t i = 0; i < px.size(); ++i)
    for (int shift : {16, 8, 0})
      if (std::abs(int((px[i] >> shift) & 255) - int((golden->pixels[i] >> shift) & 255)) > 2) {
        if (bad++ == 0) first = "first at (" + std::to_string(i % size_t(w)) + ", " + std::to_string(i / size_t(w)) + ")";
        break;
      }
  // What was drawn instead, for a look.
  const std::string drawn = (fs::temp_directory_path() / (name + "-drawn.png")).string();
  EXPECT_EQ(bad, 0) << name << ": " << bad << " pixels differ; " << first << (bad && write(drawn) ? "; drawn: " + drawn : "");
}

// The steps of one play of the fixture song, from a new play state to its
// settled results: the planned presses (none for a replay, which plays
// itself), the song's end when the clock passes SONG_END_MS, and what the
// results show.
std::vector<Script::Step> playFixtureSong(const std::shared_ptr<SongWalk>& walk, bool press,
                                          const std::vector<PlannedNote>& planned = plannedNotes(),
                                          bool thenResults = true) {
  auto playing = [walk](gx::GxState* s) {
    auto* play = dynamic_cast<PlayState*>(s);
    // As soon as it is current: its first notes leave the waiting list
    // 3.5 s before their time.
    return play && play != walk->lastPlay && LanesIn::generatedMusic(*play);
  };
  std::vector<Script::Step> steps;
  steps.push_back({playing, 0, 0, [walk] {
                     walk->lastPlay = gx::GxG::get_state().get();
                     walk->notes = LanesIn::unspawnNotes(*PlayState::instance);
                   }});
  for (const PlannedNote& n : planned) {
    if (!press || !n.offset) continue;
    const double at = n.time + *n.offset - NEAREST_MS;
    steps.push_back({[at](gx::GxState* s) { return dynamic_cast<PlayState*>(s) && game::Conductor::songPosition >= at; },
                     LANE_KEYS[n.lane], 1});
  }
  steps.push_back({[](gx::GxState* s) {
                     return dynamic_cast<PlayState*>(s) && game::Conductor::songPosition >= SONG_END_MS;
                   },
                   0, 0, [walk] {
                     if (auto* play = dynamic_cast<PlayState*>(gx::GxG::get_state().get()))
                       walk->songEnds.push_back({play->score().songScore(), game::songTallies().highestCombo});
                     walk->audio->endAll();
                   }});
  if (!thenResults) return steps;  // a story song before the week's last
  steps.push_back({resultsSettled, 0, 0, [walk] {
                     ResultsScreen* r = resultsOver(gx::GxG::get_state().get());
                     Played p;
                     p.title = ResultsScreenAccess::text(*r)->text, p.combo = ResultsScreenAccess::comboText(*r)->text,
                     p.settings = ResultsScreenAccess::settingsText(*r)->text;
                     screenshot(p);
                     for (const rt::Ref<game::Note>& note : walk->notes)
                       if (note->mustPress()) p.judged.push_back(note->wasGoodHit() ? note->rating() : "miss");
                     walk->played.push_back(std::move(p));
                   }});
  return steps;
}

std::vector<std::string> replayFiles(const fs::path& tree) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(tree / game::Replay::FOLDER)) names.push_back(e.path().filename());
  return names;
}

// From the options screen, settled on its first category, into the replay
// list: "Misc" (the last category), then its "Load replays" row.
std::vector<Script::Step> toReplayList() {
  auto options = [](bool inCategory, int32_t row) {
    return [inCategory, row](gx::GxState* s) {
      auto* o = dynamic_cast<game::OptionsMenu*>(s);
      return o && !s->subState && o->acceptInput() && OptionsMenuAccess::isCat(*o) == inCategory &&
             OptionsMenuAccess::curSelected(*o) == row;
    };
  };
  return {{options(false, 0), gx::GxKey::UP},
          {options(false, 2), gx::GxKey::ENTER},
          {options(true, 0), gx::GxKey::DOWN},
          {options(true, 1), gx::GxKey::ENTER}};
}

class SongWalkTest : public FrontWalkTest {
 protected:
  // The project with the fixture chart as Tutorial's normal chart and a
  // replay folder of its own.
  fs::path fixtureTree() {
    const fs::path tree = without({"assets/data/tutorial/tutorial.json", "assets/replays"});
    std::ofstream(tree / "assets/data/tutorial/tutorial.json") << fixtureChart();
    return tree;
  }
  // Runs the script with the fake audio clock moving one step a frame.
  void walkSong(const fs::path& tree, Script& script, const std::shared_ptr<SongWalk>& song) {
    song->audio = fakeAudio();
    // The walk makes its clock; the first frame hands it over. A look the
    // test takes every frame runs after the clock has moved.
    script.eachFrame = [this, song, look = std::move(script.eachFrame)] {
      if (!song->clock) song->clock = clock;
      // The frames' times summed up drift off the 1/120-s marks, and a whole
      // millisecond then falls one way in one run and the other in the next.
      clock->set(std::round(clock->nowMs() * 120 / 1000) * 1000 / 120);
      song->audio->advance(FRAME_MS);
      if (look) look();
    };
    walkScript(tree, script);
  }
};

// The run's results, then F1: its replay gives the same results, picture
// and judgements; accept leads to free play, where the replay list shows
// the run's one file, whose replay gives them once more and writes none.
TEST_F(SongWalkTest, TheResultsOfARunItsReplayAndTheReplayListAgree) {
  auto walk = std::make_shared<SongWalk>();
  std::vector<Script::Step> steps = Script::toMenuEntry(1);
  steps.push_back({inStep(walk, Script::on<game::FreeplayState>()), gx::GxKey::ENTER});
  Script::append(steps, playFixtureSong(walk, true));
  steps.push_back({inStep(walk, resultsSettled), gx::GxKey::F1});
  Script::append(steps, playFixtureSong(walk, false));
  steps.push_back({resultsSettled, gx::GxKey::ENTER});
  // Back to the main menu, into the options and their "Load replays" row.
  steps.push_back({Script::on<game::FreeplayState>(), gx::GxKey::ESCAPE});
  Script::append(steps, Script::fromMenuTo(3));  // "options"
  Script::append(steps, toReplayList());
  std::vector<std::string> rows, details;
  steps.push_back({inStep(walk, Script::on<game::LoadReplayState>()), gx::GxKey::ENTER, 2, [&] {
                     auto* list = dynamic_cast<game::LoadReplayState*>(gx::GxG::get_state().get());
                     rows = LoadReplayStateAccess::controlsStrings(*list);
                     details.push_back(LoadReplayStateAccess::poggerDetails(*list)->text);
                   }});
  Script::append(steps, playFixtureSong(walk, false));
  Script::append(steps, Script::leave(resultsSettled));
  Script script(std::move(steps));
  const fs::path tree = fixtureTree();
  walkSong(tree, script, walk);
  ASSERT_FALSE(script.failed);
  ASSERT_EQ(walk->played.size(), 3u);

  const Played& run = walk->played[0];
  EXPECT_EQ(run.title, "Song Cleared!");
  EXPECT_EQ(run.judged, (std::vector<std::string>{"sick", "good", "bad", "shit", "sick", "sick", "miss", "miss", "sick",
                                                  "sick", "sick", "good"}));
  // Two misses and a shit break the combo.
  EXPECT_EQ(run.combo.rfind("Judgements:\nSicks - 6\nGoods - 2\nBads - 1\n\nCombo Breaks: 3\nHighest Combo: 4\n\n"
                            "Score: 2180\nAccuracy: ",
                            0),
            0u)
      << run.combo;
  EXPECT_EQ(run.combo.find("Accuracy: 0%"), std::string::npos) << run.combo;
  EXPECT_EQ(run.settings.rfind("SF: 10 | Ratio (SA/GA): 3:1 2:1 | Mean: ", 0), 0u) << run.settings;
  EXPECT_TRUE(run.settings.ends_with("ms | Played on Tutorial NORMAL")) << run.settings;
  expectGolden("results_screen", run);
  for (size_t i = 1; i < walk->played.size(); ++i) {
    SCOPED_TRACE(i);
    const Played& again = walk->played[i];
    EXPECT_EQ(again.title, run.title);
    EXPECT_EQ(again.combo, run.combo);
    EXPECT_EQ(again.settings, run.settings);
    EXPECT_EQ(again.judged, run.judged);
    // The play state beneath shows its replay line.
    expectGolden("results_screen_replay", again);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"replay-Tutorial- NORMAL"}));
  ASSERT_EQ(details.size(), 1u);
  EXPECT_TRUE(details[0].ends_with("\nSong: Tutorial\nReplay Version: 1.2 (Latest)\n")) << details[0];
  EXPECT_EQ(replayFiles(tree).size(), 1u);
}

// A week from the story menu: its results count the week's misses and
// accept leads to the main menu with the menu music.
TEST_F(SongWalkTest, AStoryWeekEndsInItsResultsAndTheMainMenu) {
  auto walk = std::make_shared<SongWalk>();
  std::vector<Script::Step> steps = Script::toMenuEntry(0);
  steps.push_back({inStep(walk, Script::on<game::StoryMenuState>()), gx::GxKey::ENTER});
  Script::append(steps, playFixtureSong(walk, true));
  int32_t campaignMisses = -1;
  steps.push_back({resultsSettled, gx::GxKey::ENTER, 2, [&] { campaignMisses = game::songTallies().campaignMisses; }});
  bool menuMusic = false;
  Script::append(steps, Script::leave([&](gx::GxState* s) {
           if (!Script::on<MainMenuState>()(s)) return false;
           const rt::Ref<gx::GxSound>& music = gx::GxG::sound->music;
           menuMusic = music && music->get_playing();
           return true;
         }));
  Script script(std::move(steps));
  walkSong(fixtureTree(), script, walk);
  ASSERT_FALSE(script.failed);
  ASSERT_EQ(walk->played.size(), 1u);
  EXPECT_EQ(walk->played[0].title, "Week Cleared!");
  EXPECT_EQ(campaignMisses, 3);
  EXPECT_NE(walk->played[0].combo.find("\nCombo Breaks: 3\n"), std::string::npos) << walk->played[0].combo;
  EXPECT_TRUE(menuMusic);
  EXPECT_GE(script.count("MainMenuState"), 2u);
}

// A week of three songs, each with a combo and a score of its own: the
// results beside the week's judgements count the week's score, combo
// breaks and best combo, not the last song's, and the week's best score is
// that sum.
TEST_F(SongWalkTest, AStoryWeeksResultsAddUpItsThreeSongs) {
  struct WeekSong {
    const char* name;
    std::vector<PlannedNote> notes;
  };
  const WeekSong week[] = {{"Rarezivud", onTimeNotes(5, {3})},  // combos of 3 and 1
                           {"Conflict", onTimeNotes(9)},        // one of 9
                           {"Dorizezoziduz", onTimeNotes(6, {0})}};  // a miss, then 5
  std::set<std::string> gone = {"assets/replays"};
  std::map<std::string, std::string> charts;
  for (const WeekSong& song : week) {
    const std::string folder = "assets/data/" + rt::toLowerCase(song.name) + "/" + rt::toLowerCase(song.name);
    gone.insert(folder + "Dialogue.txt");
    charts[folder + ".json"] = fixtureChart(song.notes, song.name);
  }
  const fs::path tree = without(gone, charts);
  auto walk = std::make_shared<SongWalk>();
  // No best score of an earlier walk in this process.
  std::vector<Script::Step> steps = Script::toMenuEntry(0, [] { game::Highscore::resetStatics(); });
  steps.push_back({Script::on<game::StoryMenuState>(), gx::GxKey::DOWN});  // week 1
  steps.push_back({inStep(walk, Script::on<game::StoryMenuState>()), gx::GxKey::ENTER});
  for (size_t i = 0; i < std::size(week); ++i)
    Script::append(steps, playFixtureSong(walk, true, week[i].notes, i + 1 == std::size(week)));
  int32_t weekBest = -1;
  steps.push_back({resultsSettled, gx::GxKey::ENTER, 2, [&] {
                     weekBest = game::Highscore::getWeekScore(1, game::songSetup().storyDifficulty);
                   }});
  Script::append(steps, Script::leave(Script::on<MainMenuState>()));
  Script script(std::move(steps));
  walkSong(tree, script, walk);
  ASSERT_FALSE(script.failed);
  // Each song as it ended: its score (350 a hit, 10 off a miss) and its
  // highest combo as counted.
  EXPECT_EQ(walk->songEnds, (std::vector<std::pair<int32_t, int32_t>>{{1390, 2}, {3150, 8}, {1740, 4}}));
  ASSERT_EQ(walk->played.size(), 1u);
  EXPECT_EQ(walk->played[0].title, "Week Cleared!");
  EXPECT_EQ(walk->played[0].combo.rfind("Judgements:\nSicks - 18\nGoods - 0\nBads - 0\n\nCombo Breaks: 2\n"
                                        "Highest Combo: 9\n\nScore: 6280\nAccuracy: ",
                                        0),
            0u)
      << walk->played[0].combo;
  EXPECT_EQ(weekBest, 6280);
}

// A replay file as the game wrote it before: its recorded offsets (late
// ones positive) played back from the replay list give the accuracy of
// their distances from the notes, the same on either side.
TEST_F(SongWalkTest, TheReplayListPlaysAnEarlierReplayFileToTheAccuracyOfItsOffsets) {
  const fs::path tree = fixtureTree();
  const std::string file = "replay-Tutorial-time1712345678901.tolvaReplay";
  fs::create_directories(tree / game::Replay::FOLDER);
  std::ofstream(tree / game::Replay::FOLDER / file)
      << R"({"timestamp":"2024-04-05 19:34:38","noteSpeed":1,"replayGameVer":"1.2","songNotes":[)"
      << R"([2000,0,0,0],[2500,0,1,50],[3000,0,2,95],[3500,0,3,140],[4000,0,0,-10],[4500,0,1,10],)"
      << R"([5000,0,2,166],[5500,0,3,166],[6000,0,0,0],[6500,0,1,0],[7000,0,2,5],[7500,0,3,-50]],)"
      << R"("sf":10,"ana":{"anaArray":[]},"isDownscroll":false,"songDiff":1,"songName":"Tutorial",)"
      << R"("songJudgements":["sick","good","bad","shit","sick","sick","miss","miss","sick","sick","sick","good"]})";
  auto walk = std::make_shared<SongWalk>();
  std::vector<Script::Step> steps = Script::toMenuEntry(3);  // "options"
  Script::append(steps, toReplayList());
  steps.push_back({inStep(walk, Script::on<game::LoadReplayState>()), gx::GxKey::ENTER});
  Script::append(steps, playFixtureSong(walk, false));
  Script::append(steps, Script::leave(resultsSettled));
  Script script(std::move(steps));
  walkSong(tree, script, walk);
  ASSERT_FALSE(script.failed);
  ASSERT_EQ(walk->played.size(), 1u);
  const Played& watched = walk->played[0];
  EXPECT_EQ(watched.judged, (std::vector<std::string>{"sick", "good", "bad", "shit", "sick", "sick", "miss", "miss",
                                                      "sick", "sick", "sick", "good"}));
  // The curve's points, worked out by hand: 1 within 5 ms, about 0.9993 at
  // 10 ms and 0.6496 at 50 ms either side, -1.4348 at 95 ms, -3.5870 at
  // 140 ms, -1 for each miss: 0.2769 over 12 notes. Taken with the sign,
  // every late hit scored 1 and the figure was 63.74%.
  EXPECT_NE(watched.combo.find("\nScore: 2180\nAccuracy: 2.31%\n"), std::string::npos) << watched.combo;
  EXPECT_EQ(replayFiles(tree), std::vector<std::string>{file});  // a replay writes none
}

// The replay list over files it cannot play, in the real program: with the
// folder gone, then with one file of each kind; accept on every row starts
// nothing, the game goes on and BACK still leads to the options screen.
TEST_F(SongWalkTest, TheReplayListOverBrokenFilesStartsNothingAndBackStillWorks) {
  const fs::path tree = fixtureTree();
  const fs::path folder = tree / game::Replay::FOLDER;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"replay-empty-time1", ""},
      {"replay-truncated-time1", R"({"songName": "Tutorial", "songDiff": 1, "replayGa)"},
      {"replay-types-time1", R"({"songName": 5, "songDiff": "hard", "replayGameVer": [1], "songNotes": 3})"},
      {"replay-version-time1", R"({"songName": "Tutorial", "songDiff": 1, "replayGameVer": "1.0"})"},
      {"replay-absent-time1", R"({"songName": "Nowhere", "songDiff": 1, "replayGameVer": "1.2"})"},
  };
  auto list = [] { return dynamic_cast<game::LoadReplayState*>(gx::GxG::get_state().get()); };
  std::vector<std::vector<std::string>> rows;
  auto titleReady = [](gx::GxState* s) {
    auto* t = dynamic_cast<TitleState*>(s);
    return t && TitleStateAccess::logoBl(*t) && TitleState::initialized && !TitleStateAccess::transitioning(*t) &&
           !t->subState;
  };
  std::vector<Script::Step> steps = {{titleReady, 0, 2, [&] {
                                        fs::remove_all(folder);
                                        gx::GxG::switchState(rt::New<game::LoadReplayState>());
                                      }},
                                     {Script::on<game::LoadReplayState>(), gx::GxKey::ENTER, 10,
                                      [&] { rows.push_back(LoadReplayStateAccess::controlsStrings(*list())); }},
                                     {Script::on<game::LoadReplayState>(), gx::GxKey::ESCAPE},
                                     {Script::on<game::OptionsMenu>(), 0, 2, [&] {
                                        fs::create_directories(folder / "replay-subfolder-time1");
                                        for (const auto& [name, text] : files) std::ofstream(folder / name) << text;
                                        gx::GxG::switchState(rt::New<game::LoadReplayState>());
                                      }},
                                     {Script::on<game::LoadReplayState>(), 0, 2,
                                      [&] { rows.push_back(LoadReplayStateAccess::controlsStrings(*list())); }}};
  for (size_t i = 0; i <= files.size(); ++i) {
    steps.push_back({Script::on<game::LoadReplayState>(), gx::GxKey::ENTER, 10});
    steps.push_back({Script::on<game::LoadReplayState>(), gx::GxKey::DOWN});
  }
  steps.push_back({Script::on<game::LoadReplayState>(), gx::GxKey::ESCAPE});
  Script::append(steps, Script::leave(Script::on<game::OptionsMenu>()));
  Script script(std::move(steps));
  auto walk = std::make_shared<SongWalk>();
  walkSong(tree, script, walk);
  ASSERT_FALSE(script.failed);
  EXPECT_EQ(script.count("PlayState"), 0u);
  EXPECT_EQ(script.count("LoadReplayState"), 2u);
  EXPECT_EQ(script.count("OptionsMenu"), 2u);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"No Replays..."}));
  // A file that cannot be read shows no difficulty (not a made-up record's).
  EXPECT_EQ(rows[1], (std::vector<std::string>{"replay-absent- NORMAL", "replay-empty- ", "replay-subfolder- ",
                                               "replay-truncated- ", "replay-types- EASY",
                                               "replay-version- NORMAL"}));
  // Each file that cannot be played says why in one line.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("cannot be read") != std::string::npos; }));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("\"Nowhere\" cannot be played") != std::string::npos;
  }));
}

// ---- The song screens: the story menu and free play ----

using game::FreeplayState;
using game::StoryMenuState;

// The decoded sound of the asset, as the sound cache holds it: the plays
// of the fake backend's log carry it.
platform::PcmPtr pcmOf(const std::string& id) {
  rt::Ref<platform::Sound> sound = rt::refCast<platform::Sound>(platform::Assets::getSound(id, true));
  return sound ? sound->pcm() : nullptr;
}

// The log's entries of the sound from entry `from` on, in order.
std::vector<size_t> playsOf(const platform::FakeAudioBackend& audio, const platform::PcmPtr& pcm, size_t from = 0) {
  std::vector<size_t> at;
  for (size_t i = from; pcm && i < audio.plays().size(); ++i)
    if (audio.plays()[i].pcm == pcm) at.push_back(i);
  return at;
}

// How many notes the chart's sections hold.
size_t chartNotes(const rt::Ref<rt::Record>& chart) {
  size_t n = 0;
  if (auto* sections = chart ? chart->get("notes").as<rt::Array>() : nullptr)
    for (const rt::Value& section : sections->items)
      if (auto* notes = rt::field(section, "sectionNotes").as<rt::Array>()) n += size_t(notes->length());
  return n;
}

// Every animated sprite of the group and of the groups in it held on the
// first frame of its animation, so a picture does not depend on the frame
// a dance has reached.
void holdAnimations(gx::GxGroup& group) {
  group.walkMembers([](gx::GxBasic& m) {
    if (auto* inner = dynamic_cast<gx::GxGroup*>(&m)) return holdAnimations(*inner);
    auto* sprite = dynamic_cast<gx::GxSprite*>(&m);
    if (!sprite) return;
    if (auto* sprites = dynamic_cast<gx::GxTypedSpriteGroup*>(sprite); sprites && sprites->group)
      holdAnimations(*sprites->group);
    if (!sprite->animation || !sprite->animation->get_curAnim()) return;
    sprite->animation->play(sprite->animation->get_curAnim()->name, true, false, 0);
    sprite->animation->pause();
  });
}

// The walks of the song screens, once with the transitions the title screen
// sets and once with none (turned off on the main menu, before the screen
// is made).
class SongScreenWalkTest : public SongWalkTest, public ::testing::WithParamInterface<bool> {
 protected:
  bool transitions() const { return GetParam(); }
  std::function<void()> onMenu() const {
    if (transitions()) return nullptr;
    return [] {
      gx::GxTransitionableState::defaultTransIn = nullptr;
      gx::GxTransitionableState::defaultTransOut = nullptr;
    };
  }
};

INSTANTIATE_TEST_SUITE_P(Transitions, SongScreenWalkTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Default" : "None"; });

// Week 1 on hard, accepted twice 0.3 s apart: the play state comes once, a
// second after the first accept (and the exit transition, when there is
// one), with the week's statics; the confirm sound and bf's cheer came
// once, the menu music has stopped; then the play state runs its countdown
// for two seconds. Rarezivud has no dialogue file here: its box closes by
// itself and the countdown starts.
TEST_P(SongScreenWalkTest, TheStoryMenuStartsTheWeekOnceAfterTwoAccepts) {
  using game::Conductor;
  auto walk = std::make_shared<SongWalk>();
  std::vector<Script::Step> steps = Script::toMenuEntry(0, onMenu());
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::DOWN});
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::RIGHT});
  double firstAccept = -1;
  size_t playsBeforeAccept = 0;  // the title and the main menu confirm too
  platform::PcmPtr confirm, menuMusic;
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::ENTER, 2, [&] {
                     firstAccept = clock->nowMs();
                     playsBeforeAccept = walk->audio->plays().size();
                     confirm = pcmOf(game::Paths::sound("confirmMenu"));
                     menuMusic = pcmOf(game::Paths::music("freakyMenu"));
                     game::SongTallies& tallies = game::songTallies();
                     tallies.sicks = tallies.goods = tallies.bads = tallies.shits = 4;
                     tallies.campaignMisses = 4;
                     tallies.campaignScore = 7;
                   }});
  steps.push_back({[&](gx::GxState* s) { return Script::on<StoryMenuState>()(s) && clock->nowMs() >= firstAccept + 300; },
                   gx::GxKey::ENTER});
  gx::GxState* play = nullptr;  // compared only
  auto playing = [](gx::GxState* s) { return dynamic_cast<PlayState*>(s) != nullptr; };
  steps.push_back({playing, 0, 0, [&] {
                     play = gx::GxG::get_state().get();
                     const double after = clock->nowMs() - firstAccept;
                     EXPECT_GE(after, 1000);
                     if (transitions()) {
                       EXPECT_GE(after, 1700 - 20);  // then the 0.7-s exit
                     } else {
                       EXPECT_LT(after, 1000 + 50);
                     }
                     const game::SongSetup& setup = game::songSetup();
                     EXPECT_EQ(setup.storyPlaylist, (std::vector<std::string>{"Rarezivud", "Conflict", "Dorizezoziduz"}));
                     EXPECT_TRUE(setup.isStoryMode);
                     EXPECT_EQ(setup.storyDifficulty, 2);
                     EXPECT_EQ(setup.storyWeek, 1);
                     EXPECT_EQ(rt::toLowerCase(setup.song()->get("song").toString()), "rarezivud");
                     EXPECT_EQ(chartNotes(setup.song()),
                               chartNotes(game::Song::loadFromJson(game::Highscore::formatSong("Rarezivud", 2), "Rarezivud")));
                     EXPECT_NE(chartNotes(setup.song()),
                               chartNotes(game::Song::loadFromJson("Rarezivud", "Rarezivud")));  // not the normal chart
                     const game::SongTallies& tallies = game::songTallies();
                     EXPECT_EQ(tallies.sicks + tallies.goods + tallies.bads + tallies.shits, 0);
                     EXPECT_EQ(tallies.campaignMisses, 0);
                     EXPECT_EQ(tallies.campaignScore, 0);
                     EXPECT_EQ(game::Paths::get_currentLevel(), std::optional<std::string>("week1"));
                     EXPECT_EQ(playsOf(*walk->audio, confirm, playsBeforeAccept).size(), 1u);
                     const std::vector<size_t> music = playsOf(*walk->audio, menuMusic);
                     ASSERT_FALSE(music.empty());
                     for (size_t i : music) EXPECT_TRUE(walk->audio->plays()[i].closed) << i;
                   }});
  double countdownFrom = 0;
  size_t playsBefore = 0;
  auto countingIn = [&](gx::GxState* s) { return s == play && ClockIn::startedCountdown(*PlayState::instance); };
  steps.push_back({countingIn, 0, 240, [&] {
                     countdownFrom = Conductor::songPosition;
                     playsBefore = walk->audio->plays().size();
                   }});
  steps.push_back({playing, 0, 0, [&] {
                     EXPECT_EQ(gx::GxG::get_state().get(), play);
                     EXPECT_FALSE(play->subState);
                     EXPECT_NEAR(Conductor::songPosition - countdownFrom, 2000, 50);
                     // Three, two, one, go: once each, in order.
                     std::vector<size_t> order;
                     for (const char* intro : {"intro3", "intro2", "intro1", "introGo"}) {
                       const std::vector<size_t> at = playsOf(*walk->audio, pcmOf(game::Paths::sound(intro)), playsBefore);
                       EXPECT_EQ(at.size(), 1u) << intro;
                       if (!at.empty()) order.push_back(at[0]);
                     }
                     EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
                   }});
  Script::append(steps, Script::leave(playing));
  Script script(std::move(steps));
  // bf's cheer: the centre slot's "bfConfirm" started (entered, or begun again).
  int cheers = 0;
  std::string lastAnim;
  int32_t lastFrame = 0;
  script.eachFrame = [&] {
    auto* menu = dynamic_cast<StoryMenuState*>(gx::GxG::get_state().get());
    if (!menu || !StoryMenuStateAccess::grpWeekCharacters(*menu)) return;
    auto* bf = dynamic_cast<game::MenuCharacter*>(StoryMenuStateAccess::grpWeekCharacters(*menu)->memberAt(1));
    rt::Ref<gx::GxAnimation> a = bf ? bf->animation->get_curAnim() : nullptr;
    const std::string name = a ? *a->name : std::string();
    const int32_t frame = a ? a->curFrame : 0;
    if (name == "bfConfirm" && (lastAnim != name || frame < lastFrame)) ++cheers;
    lastAnim = name;
    lastFrame = frame;
  };
  walkSong(without({"assets/data/rarezivud/rarezivudDialogue.txt"}), script, walk);
  EXPECT_EQ(script.count("StoryMenuState"), 1u);
  EXPECT_EQ(script.count("PlayState"), 1u);
  EXPECT_EQ(script.reached.end()[-2], "PlayState");
  EXPECT_EQ(cheers, 1);
}

// Back and accept in one frame of free play ask for two switches: with an
// exit transition the first (back, to the main menu) is carried out, without
// one the last (accept, to the play state).
TEST_P(SongScreenWalkTest, BackAndAcceptInOneFreePlayFrame) {
  auto walk = std::make_shared<SongWalk>();
  std::vector<Script::Step> steps = Script::toMenuEntry(1, onMenu());
  steps.push_back({Script::on<FreeplayState>(), gx::GxKey::ESCAPE, 2, nullptr, gx::GxKey::ENTER});
  auto left = [](gx::GxState* s) { return dynamic_cast<MainMenuState*>(s) || dynamic_cast<PlayState*>(s); };
  steps.push_back({left, 0, 60});
  Script::append(steps, Script::leave(left));
  Script script(std::move(steps));
  walkSong(GX_SOURCE_DIR, script, walk);
  const auto free = std::find(script.reached.begin(), script.reached.end(), "FreeplayState");
  ASSERT_NE(free, script.reached.end());
  EXPECT_EQ(std::vector<std::string>(free + 1, script.reached.end()),
            (std::vector<std::string>{transitions() ? "MainMenuState" : "PlayState", "TitleState"}));
}

// Free play: down (Rarezivud, of week 1), left (easy), accept: the play
// state has the easy chart outside story mode. The selection's preview plays
// on through every frame free play is still shown (the exit transition's)
// and stops when the play state replaces it.
TEST_F(SongWalkTest, FreePlayStartsTheChosenChartAndItsPreviewPlaysUntilThePlayState) {
  auto walk = std::make_shared<SongWalk>();
  std::vector<Script::Step> steps = Script::toMenuEntry(1);
  steps.push_back({Script::on<FreeplayState>(), gx::GxKey::DOWN});
  steps.push_back({Script::on<FreeplayState>(), gx::GxKey::LEFT});
  rt::Value easy;
  std::optional<size_t> preview;
  steps.push_back({Script::on<FreeplayState>(), gx::GxKey::ENTER, 2, [&] {
                     auto* f = dynamic_cast<FreeplayState*>(gx::GxG::get_state().get());
                     const size_t row = size_t(FreeplayStateAccess::curSelected(*f));
                     ASSERT_EQ(FreeplayStateAccess::songs(*f).at(row)->songName(), "Rarezivud");
                     easy = dynamic_cast<rt::Array*>(FreeplayState::songData->get("Rarezivud").asObject())->get(0);
                     std::vector<size_t> at = playsOf(*walk->audio, pcmOf(game::Paths::inst("Rarezivud")));
                     ASSERT_FALSE(at.empty());
                     preview = at.back();
                     EXPECT_FALSE(walk->audio->plays()[*preview].closed);
                     EXPECT_GT(walk->audio->plays()[*preview].volume, 0);
                   }});
  auto playing = [](gx::GxState* s) { return dynamic_cast<PlayState*>(s) != nullptr; };
  steps.push_back({playing, 0, 2, [&] {
                     EXPECT_FALSE(game::songSetup().isStoryMode);
                     EXPECT_EQ(game::songSetup().storyDifficulty, 0);
                     EXPECT_EQ(game::songSetup().storyWeek, 1);  // from the list
                     auto* held = dynamic_cast<game::Song*>(easy.asObject());  // the slot's chart is played
                     ASSERT_TRUE(held && held->madeOf());
                     EXPECT_TRUE(game::songSetup().chart() == *held->madeOf());
                   }});
  Script::append(steps, Script::playThenLeave(60));
  Script script(std::move(steps));
  int freeFramesAfter = 0;
  bool stoppedEarly = false;
  std::optional<bool> stoppedByPlay;
  script.eachFrame = [&] {
    if (!preview) return;
    const bool closed = walk->audio->plays()[*preview].closed;
    gx::GxState* s = gx::GxG::get_state().get();
    if (dynamic_cast<FreeplayState*>(s)) {
      ++freeFramesAfter;
      stoppedEarly = stoppedEarly || closed;
    } else if (dynamic_cast<PlayState*>(s) && !stoppedByPlay) {
      stoppedByPlay = closed;
    }
  };
  game::songSetup().isStoryMode = true;
  walkSong(GX_SOURCE_DIR, script, walk);
  EXPECT_EQ(script.count("FreeplayState"), 1u);
  EXPECT_EQ(script.count("PlayState"), 1u);
  EXPECT_GT(freeFramesAfter, 0);
  EXPECT_FALSE(stoppedEarly);
  EXPECT_EQ(stoppedByPlay, std::optional<bool>(true));
}

// The two screens' pictures once settled, their dances held on the first
// frame: the story menu on week 1, whose week-0 title has glided up behind
// the yellow band; free play, its icons above the rows and the score's
// backdrop at 0.6 over the background.
TEST_F(SongWalkTest, TheSongScreensMatchTheirGoldenPictures) {
  auto walk = std::make_shared<SongWalk>();
  // No best score of an earlier walk in this process (the title screen
  // reads them from a save slot that outlives a run): both screens show 0.
  std::vector<Script::Step> steps = Script::toMenuEntry(0, [] { game::Highscore::resetStatics(); });
  auto hold = [] { holdAnimations(*gx::GxG::get_state()); };
  Played story, free;
  double weekZeroX = 0, weekZeroY = 0;  // the middle of week 0's title
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::DOWN, 150});
  steps.push_back({Script::on<StoryMenuState>(), 0, 2, hold});
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::ESCAPE, 2, [&] {
                     screenshot(story);
                     auto* menu = dynamic_cast<StoryMenuState*>(gx::GxG::get_state().get());
                     auto* week = dynamic_cast<game::MenuItem*>(StoryMenuStateAccess::grpWeekText(*menu)->memberAt(0));
                     weekZeroX = week->x + week->width / 2;
                     weekZeroY = week->y + week->height / 2;
                   }});
  Script::append(steps, Script::fromMenuTo(1));
  steps.push_back({Script::on<FreeplayState>(), 0, 150});
  steps.push_back({Script::on<FreeplayState>(), 0, 2, hold});
  steps.push_back({Script::on<FreeplayState>(), 0, 0, [&] { screenshot(free); }});
  Script::append(steps, Script::leave(Script::on<FreeplayState>()));
  Script script(std::move(steps));
  walkSong(GX_SOURCE_DIR, script, walk);
  ASSERT_FALSE(script.failed);
  expectGolden("story_menu", story);
  expectGolden("free_play", free);
  // The band covers the title that glided up under it (the picture is at
  // half the game's size).
  ASSERT_GT(story.width, 0);
  const double scale = double(story.width) / 1280;
  const uint32_t band = story.pixels.at(size_t(weekZeroY * scale) * size_t(story.width) + size_t(weekZeroX * scale));
  EXPECT_EQ(band & 0xFFFFFFu, 0xF9CF51u) << std::hex << band;
}

}  // namespace
