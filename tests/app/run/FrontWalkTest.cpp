// A player's walk through the front screens of the real program, in-process
// on the X display with a fixed step per frame and scripted keys: start,
// caching, the title (ENTER skips the intro, ENTER confirms), the main menu,
// each entry's screen and back, the donation page, BACK to a new title. The
// same walk over a content tree without the menu music, the title atlases
// and the intro text still completes. Scripted walks (Script: wait until
// the screen answers true, press a key) start a song from free play and a
// week from the story menu, and play a story week's dialogue boxes over
// fixture dialogue files, sound and broken.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/math/GxRandom.h"
#include "game/screens/Boot.h"
#include "game/screens/Caching.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OptionsMenu.h"
#include "game/screens/PauseSubState.h"
#include "game/screens/StoryMenuState.h"
#include "game/screens/TitleState.h"
#include "game/play/Boot.h"
#include "game/play/DialogueBox.h"
#include "game/play/PlayState.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "runtime/TextCase.h"
#include "tests/app/run/ScriptedInput.h"

namespace fs = std::filesystem;

namespace {

using game::MainMenuState;
using game::TitleState;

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
    if (!menu.menuItems || !menu.menuItems->members) return false;
    for (const auto& m : *menu.menuItems->members)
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
    if (!title->logoBl || !TitleState::initialized || title->transitioning || title->subState) return;
    press(ENTER, 10);  // the first skips the intro, the second confirms
  }

  void onMenu(MainMenuState* menu) {
    arrive(menu, "menu");
    // The entry fade and the slide-in first.
    if (menu->subState || !settled(*menu) || menu->selectedSomethin || left_) return;
    if (entry_ >= menu->optionShit.size()) {
      backToTitle_ = left_ = true;
      press(ESCAPE);
      return;
    }
    if (size_t(menu->curSelected) != entry_) return press(DOWN);
    const bool donate = menu->optionShit[entry_] == "donate";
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
  };
  bool done = false;
  bool failed = false;
  std::vector<std::string> opened;
  std::vector<std::string> reached;  // class names of the screens, in the order reached
  size_t stuckAt = 0;                // the step the walk last waited on

  explicit Script(std::vector<Step> steps) : steps_(std::move(steps)) {}

  void frame(platform::Application&) {
    gx::GxG::autoPause = false;
    if (++frames_ > kMaxFrames) {
      failed = done = true;
      return;
    }
    stuckAt = next_;
    gx::GxState* state = gx::GxG::get_state().get();
    if (state && state != last_) {
      const std::string name = rt::getClassName(rt::getClass(rt::Value(state)));
      reached.push_back(name.substr(name.rfind('.') + 1));
    }
    last_ = state;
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
    if (next_ >= steps_.size()) {
      done = true;
      return;
    }
    const Step& step = steps_[next_];
    if (!state || !step.ready(state)) return;
    ++next_;
    if (step.action) step.action();
    if (step.key) {
      send(true, step.key);
      pendingUp_ = step.key;
    }
    wait_ = step.waitAfter;
  }

  size_t count(const std::string& name) const { return size_t(std::count(reached.begin(), reached.end(), name)); }

  static void append(std::vector<Step>& steps, std::vector<Step> more) {
    for (Step& step : more) steps.push_back(std::move(step));
  }

  // The steps from the title screen to the main menu entry at index.
  static std::vector<Step> toMenuEntry(int32_t index) {
    auto titleReady = [](gx::GxState* s) {
      auto* t = dynamic_cast<TitleState*>(s);
      return t && t->logoBl && TitleState::initialized && !t->transitioning && !t->subState;
    };
    std::vector<Step> steps = {{titleReady, gx::GxKey::ENTER, 10}, {titleReady, gx::GxKey::ENTER, 10}};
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
    return {{playing, 0, frames},
            {playing, 0, 2, [] { gx::GxG::switchState(rt::New<TitleState>()); }},
            {[](gx::GxState* s) { return dynamic_cast<TitleState*>(s) != nullptr; }, 0, 2}};
  }
  // The play state of the story song (the chart's name, lower-cased), or null.
  static game::PlayState* playOf(gx::GxState* s, const std::string& song) {
    auto* play = dynamic_cast<game::PlayState*>(s);
    const rt::Ref<rt::Record>& chart = game::PlayState::SONG;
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
      return box && box->dialogueStarted && box->inFade && !box->isEnding;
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
                         if (i == 0 && firstLine) EXPECT_EQ(box->dialogueList.at(0), *firstLine);
                       }});
    }
    auto started = [song](gx::GxState* s) {
      game::PlayState* play = playOf(s, song);
      return play && play->songStarted && !play->subState;
    };
    // Escape pauses and is no accept: the overlay cannot resume on the same press.
    steps.push_back({started, gx::GxKey::ESCAPE, 2, [song] {
                       SCOPED_TRACE(song);
                       EXPECT_EQ(game::PlayState::strumLineNotes->length, 8);
                       // A seed whose next draw keeps the rare other pause screen away.
                       gx::GxG::random->set_initialSeed(22222);
                     }});
    steps.push_back({[song](gx::GxState* s) { return playOf(s, song) && dynamic_cast<game::PauseSubState*>(s->subState.get()); },
                     gx::GxKey::ENTER});
    auto resumed = [song](gx::GxState* s) {
      game::PlayState* play = playOf(s, song);
      return play && !play->subState && !play->paused;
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
    if (!menu || menu->subState || menu->selectedSomethin || menu->curSelected != index) return false;
    if (!menu->menuItems || !menu->menuItems->members) return false;
    for (const auto& m : *menu->menuItems->members)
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
  gx::GxState* last_ = nullptr;  // compared only, never read
};

class FrontWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    // The window system and OpenAL's start-up leave a few bytes in libraries
    // that are unloaded before the leak check.
    __lsan_disable();
#endif
    // An earlier run's game object outlives it, and the frame broadcast
    // would still update its screen during this run's first frames (before
    // this run has its main object, and with this run's keys): that screen
    // stops here.
    if (rt::Ref<gx::GxState> last = gx::GxG::get_state()) last->set_active(false);
    app::bootProgram();
    // A fresh process: no game object yet, and no input manager of an earlier
    // run in the facade (the new game's keyboard would not be added beside it).
    gx::GxG::resetStatics();
    game::resetScreens();
    setenv("ALSOFT_DRIVERS", "null", 0);
    storage = fs::temp_directory_path() / ("gx-walk-" + std::to_string(::getpid()));
    setenv("GX_STORAGE_DIR", storage.c_str(), 1);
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
    hooks.clock = std::make_shared<platform::ManualClock>();
    hooks.firstFrame = [&](platform::Application& application) {
      application.urlOpener().setLauncher([&](const std::string& url) {
        walker.opened.push_back(url);
        return true;
      });
    };
    hooks.injectEvents = [&](platform::Application& application) { walker.frame(application); };
    hooks.stopRequested = [&] { return walker.done; };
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

  std::vector<std::string> lines;
  fs::path storage, savedCwd, copy;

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

TEST_F(FrontWalkTest, FreePlayStartsTheChosenSongOutsideStoryMode) {
  using game::FreeplayState;
  using game::PlayState;
  std::vector<Script::Step> steps = Script::toMenuEntry(1);
  for (int32_t key : {gx::GxKey::DOWN, gx::GxKey::LEFT, gx::GxKey::ENTER})
    steps.push_back({Script::on<FreeplayState>(), key});
  Script::append(steps, Script::playThenLeave(60));
  Script script(std::move(steps));
  PlayState::isStoryMode = true;
  walkScript(GX_SOURCE_DIR, script);
  EXPECT_EQ(script.count("FreeplayState"), 1u);
  EXPECT_EQ(script.count("PlayState"), 1u);
  EXPECT_FALSE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyDifficulty, 0);
  EXPECT_EQ(PlayState::storyWeek, 1);  // the list's second song is of week 1
}

TEST_F(FrontWalkTest, TheStoryMenuStartsTheWeekOnceAfterTwoAccepts) {
  using game::PlayState;
  using game::StoryMenuState;
  std::vector<Script::Step> steps = Script::toMenuEntry(0);
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::DOWN});
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::RIGHT});
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::ENTER, 18});
  steps.push_back({Script::on<StoryMenuState>(), gx::GxKey::ENTER});
  Script::append(steps, Script::playThenLeave(120));
  Script script(std::move(steps));
  walkScript(GX_SOURCE_DIR, script);
  EXPECT_EQ(script.count("PlayState"), 1u);
  EXPECT_EQ(script.reached.end()[-2], "PlayState");
  EXPECT_TRUE(PlayState::isStoryMode);
  EXPECT_EQ(PlayState::storyWeek, 1);
  EXPECT_EQ(PlayState::storyDifficulty, 2);
  EXPECT_EQ(PlayState::storyPlaylist, (std::vector<std::string>{"Rarezivud", "Conflict", "Dorizezoziduz"}));
  EXPECT_EQ(PlayState::campaignScore, 0);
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
                     EXPECT_EQ(box()->dialogueList.at(0), "Round two.");
                     EXPECT_EQ(box()->curCharacter, "ferris");
                     EXPECT_TRUE(box()->portraitFerris->visible);
                     EXPECT_FALSE(PlayState::instance->startedCountdown);
                   }});
  // The fade: black, accept ignored.
  steps.push_back({conflictBox([](DialogueBox& b) { return !b.inFade; }), gx::GxKey::ENTER, 2, [&] {
                     EXPECT_EQ(box()->dialogueList, std::vector<std::string>{":bf:Beep bop!"});
                   }});
  // The next line, once and whole; close.
  steps.push_back({conflictBox([](DialogueBox& b) { return b.inFade; }), gx::GxKey::ENTER, 2, [&] {
                     EXPECT_EQ(box()->dialogueList, std::vector<std::string>{"Beep bop!"});
                     EXPECT_EQ(box()->curCharacter, "bf");
                     EXPECT_FALSE(box()->isEnding);
                     EXPECT_FALSE(PlayState::instance->startedCountdown);
                   }});
  steps.push_back({[](gx::GxState* s) { return Script::playOf(s, "conflict") && PlayState::instance->startedCountdown; },
                   0, 2, [&] {
                     EXPECT_TRUE(box()->isEnding);
                     EXPECT_FALSE(box()->exists);
                     countdown = PlayState::instance->startTimer;
                   }});
  std::vector<Script::Step> conflictSong = Script::storySong("conflict", 0, false);
  conflictSong.front().action = [&, check = conflictSong.front().action] {
    EXPECT_EQ(PlayState::instance->startTimer, countdown);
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

}  // namespace
