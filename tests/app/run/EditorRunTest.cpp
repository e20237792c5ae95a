// An editing session in the real program, in-process on the X display with a
// fixed step per frame: the editor opens on a chart, and a scripted player
// places notes by clicks and the note keys, selects with CONTROL+click and
// lengthens with E, deletes by a click and a note key, undoes with
// CONTROL+Z, swaps the section, shifts the notes a section later, types a
// song name holding a digit and saves through a scripted dialog. The saved
// file is the expected chart, the autosave is the same text, and the other
// singer's notes survive every deletion.
#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxSave.h"
#include "game/editor/ChartingState.h"
#include "game/play/SongSetup.h"
#include "game/screens/Boot.h"
#include "platform/app/Application.h"
#include "platform/app/Clock.h"
#include "platform/app/OsEvent.h"
#include "platform/dialog/SaveDialog.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "runtime/Diagnostics.h"
#include "tests/app/run/ScriptedInput.h"
#include "tests/game/editor/access/ChartingStateAccess.h"

using gametest::ChartingStateAccess;

namespace fs = std::filesystem;

namespace {

using game::ChartingState;
constexpr int32_t CONTROL = 17, SHIFT = 16, ENTER = 13, HOME = 36, END = 35, TAB = 9, E = 69, Z = 90;

platform::Stage& stage() { return *platform::Lib::get_current()->get_stage(); }

// As the platform sends a key: a letter or digit with its character, the
// modifier state on the event.
void key(int32_t code, bool down, bool shift = false) {
  const int32_t charCode = code >= 65 && code <= 90 ? code + 32 : code >= 48 && code <= 57 ? code : 0;
  stage().dispatchEvent(rt::New<platform::KeyboardEvent>(
      down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, charCode, code, false,
      false, shift));
}

void text(const std::string& t) {
  stage().dispatchEvent(rt::New<platform::TextEvent>(platform::TextEvent::TEXT_INPUT, true, false, t));
}

void mouse(platform::OsEvent::Type type, double x, double y) {
  platform::OsEvent e;
  e.type = type, e.x = x, e.y = y, e.button = platform::OsEvent::Left;
  stage().onOsEvent(e);
}

// The script: each step runs in one frame; a step answering false runs again
// next frame.
class Session {
 public:
  bool done = false, failed = false;
  fs::path saveTo;

  void frame() {
    gx::GxG::autoPause = false;
    if (runtest::waitingOnCaching()) return;
    if (++frames_ > 1500) {
      failed = done = true;
      stuckAt = at_;
      return;
    }
    if (!heldSeen()) return;
    for (int32_t k : release_) key(k, false);
    release_.clear();
    if (releaseMouse_) mouse(platform::OsEvent::Type::MouseUp, mx_, my_), releaseMouse_ = false;
    if (wait_ > 0) {
      --wait_;
      return;
    }
    if (at_ >= steps_.size()) {
      done = true;
      return;
    }
    if (steps_[at_]()) ++at_, wait_ = 2;
  }

  Session() {
    // Into the editor on a chart: two notes at one time and direction, one per singer.
    // Once the start-up screens are past (the title's intro is on).
    steps_.push_back([] {
      auto state = gx::GxG::get_state();
      return state && std::string(state->classInfo().name()).find("TitleState") != std::string::npos;
    });
    steps_.push_back([this] {
      game::songSetup().setSong(platform::JsonReader::parse(
          R"({"song":"Bopeebo","bpm":100,"speed":1,"needsVoices":true,"player1":"bf","player2":"dad","notes":[)"
          R"({"lengthInSteps":16,"bpm":100,"changeBPM":false,"mustHitSection":true,"sectionNotes":[[300,6,0],[300,2,0]],"typeOfSection":0,"altAnim":false}]})")
                                      .as<rt::Record>());
      ChartingState::lastSection = 0;
      gx::GxG::switchState(rt::New<ChartingState>());
      return true;
    });
    steps_.push_back([this] { wait_ = 30; return editor() != nullptr; });
    clickCell(1, 4);              // [600, 1, 0]
    press({56});                  // EIGHT: [0, 7, 0]
    press({51});                  // THREE: [0, 2, 0]
    press({51});                  // THREE again: that note is under the strum line and goes
    clickCell(1, 4, {CONTROL});   // select [600, 1]
    press({E});                   // its sustain one step (150 ms) longer
    clickCell(2, 2);              // delete [300, 2]: [300, 6] stays
    press({Z}, {CONTROL});        // the rebuild remembered the selection's sprite: it goes
    press({Z}, {CONTROL});        // and comes back
    press({TAB});                 // the section panel
    clickScreen(640 + 10 + 20, 20 + 20 + 170 + 10);  // Swap Section
    press({TAB}, {SHIFT});        // back to the song panel
    clickScreen(640 + 10 + 32 + 1 + 13 + 1 + 6, 20 + 20 + 260 + 8);  // sections to shift: + once
    clickScreen(640 + 10 + 20, 20 + 20 + 335 + 10);              // Shift
    clickScreen(640 + 10 + 30, 20 + 20 + 10 + 6);                // the song name
    press({HOME});
    press({END}, {SHIFT});
    steps_.push_back([] { text("Night "); return true; });
    steps_.push_back([this] {  // a digit comes as its key and its text
      key(50, true), text("2"), release_.push_back(50);
      return true;
    });
    steps_.push_back([] { text(" Drive"); return true; });
    press({ENTER});
    press({49});                  // ONE: [0, 0, 0] in the new first section, an autosave
    steps_.push_back([this] {
      platform::setSaveDialogBackend([this](const std::string& name) {
        offered = name;
        return platform::SaveDialogResult{platform::SaveDialogResult::Kind::Chosen, saveTo.string(), {}};
      });
      return true;
    });
    clickScreen(640 + 110 + 20, 20 + 20 + 8 + 10);  // Save
    steps_.push_back([this] { return fs::exists(saveTo) && editor() && !ChartingStateAccess::_file(*editor()); });
    steps_.push_back([this] {
      auto* e = editor();
      autosave = gx::GxG::save && gx::GxG::save->data ? gx::GxG::save->data->get("autosave").toString() : "";
      current = e ? e->chartText() : "";
      return true;
    });
  }

  std::string offered, autosave, current;
  size_t stuckAt = 0;

 private:
  // Every key and button this script holds has been seen down by an update.
  bool heldSeen() const {
    if (releaseMouse_ && !runtest::mousePressSeen()) return false;
    return std::all_of(release_.begin(), release_.end(), runtest::keyPressSeen);
  }
  static ChartingState* editor() { return dynamic_cast<ChartingState*>(gx::GxG::get_state().get()); }
  void clickScreen(double x, double y, std::vector<int32_t> held = {}) {
    steps_.push_back([this, x, y] {
      mx_ = x, my_ = y;
      mouse(platform::OsEvent::Type::MouseMove, x, y);
      return true;
    });
    steps_.push_back([this, x, y, held] {
      for (int32_t k : held) key(k, true), release_.push_back(k);
      mouse(platform::OsEvent::Type::MouseDown, x, y);
      releaseMouse_ = true;
      return true;
    });
  }
  // A cell of the grid by lane and row, through the camera that follows the strum line.
  void clickCell(int32_t lane, int32_t row, std::vector<int32_t> held = {}) {
    auto where = [lane, row](double& x, double& y) {
      const auto& cam = gx::GxG::camera;
      x = lane * 40 + 20 - cam->scroll->x;
      y = row * 40 + 20 - cam->scroll->y;
    };
    steps_.push_back([this, where] {
      where(mx_, my_);
      mouse(platform::OsEvent::Type::MouseMove, mx_, my_);
      return true;
    });
    steps_.push_back([this, where, held] {
      where(mx_, my_);
      for (int32_t k : held) key(k, true), release_.push_back(k);
      mouse(platform::OsEvent::Type::MouseDown, mx_, my_);
      releaseMouse_ = true;
      return true;
    });
  }
  void press(std::vector<int32_t> keys, std::vector<int32_t> held = {}) {
    steps_.push_back([this, keys, held] {
      for (int32_t k : held) key(k, true), release_.push_back(k);
      const bool shift = std::find(held.begin(), held.end(), SHIFT) != held.end();
      for (int32_t k : keys) key(k, true, shift), release_.push_back(k);
      return true;
    });
  }

  std::vector<std::function<bool()>> steps_;
  std::vector<int32_t> release_;
  size_t at_ = 0;
  int frames_ = 0, wait_ = 0;
  double mx_ = 0, my_ = 0;
  bool releaseMouse_ = false;
};

class EditorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    app::bootProgram();
    // A fresh process: no game object yet, and no input manager of an earlier
    // run in the facade (the new game's keyboard would not be added beside it).
    gx::GxG::resetStatics();
    game::resetScreens();
    setenv("ALSOFT_DRIVERS", "null", 0);
    storage = fs::temp_directory_path() / ("gx-editor-run-" + std::to_string(::getpid()));
    setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  }
  void TearDown() override {
    platform::setSaveDialogBackend(nullptr);
    game::songSetup().setSong(nullptr);
    fs::remove_all(storage);
    game::resetScreens();
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
  }
  fs::path storage;
};

TEST_F(EditorRunTest, AScriptedSessionSavesTheExpectedChart) {
  const fs::path savedCwd = fs::current_path();
  fs::current_path(GX_SOURCE_DIR);
  Session session;
  session.saveTo = storage / "saved.json";
  app::ProgramHooks hooks;
  hooks.clock = std::make_shared<platform::ManualClock>();
  hooks.injectEvents = [&](platform::Application&) { session.frame(); };
  hooks.stopRequested = [&] { return session.done; };
  // The session checks the chart it saves, never a picture: after the
  // first, no frame is drawn.
  hooks.drawFrame = [] { return false; };
  rt::setTraceSink([](std::string_view) {});
  const int code = app::ApplicationMain::run({"--window-width=1280", "--window-height=720"}, hooks);
  rt::setTraceSink(nullptr);
  fs::current_path(savedCwd);
  ASSERT_EQ(code, 0);
  ASSERT_FALSE(session.failed) << "stuck at step " << session.stuckAt;
  EXPECT_EQ(session.offered, "night 2 drive.json");
  std::ifstream in(session.saveTo, std::ios::binary);
  std::stringstream saved;
  saved << in.rdbuf();
  const std::string section =
      R"({"lengthInSteps":16,"bpm":100,"changeBPM":false,"mustHitSection":%M,"sectionNotes":%N,"typeOfSection":0,"altAnim":%A})";
  auto sec = [&](const char* must, const char* notes, const char* alt) {
    std::string s = section;
    s.replace(s.find("%M"), 2, must);
    s.replace(s.find("%N"), 2, notes);
    s.replace(s.find("%A"), 2, alt);
    return s;
  };
  const std::string expected =
      R"({"song":{"song":"Night 2 Drive","bpm":100,"speed":1,"needsVoices":true,"player1":"bf","player2":"dad","notes":[)" +
      sec("false", "[[0,0,0]]", "true") + "," + sec("true", "[[2700,2,0],[2400,3,0],[3000,5,150]]", "false") + "," +
      sec("true", "[]", "false") + R"(]}})";
  EXPECT_EQ(saved.str(), expected);
  EXPECT_EQ(session.autosave, saved.str());
}

}  // namespace
