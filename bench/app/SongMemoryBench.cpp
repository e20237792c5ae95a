// What a player pays for three songs in a row in one run of the real program
// (run with xvfb-run and the null audio driver): from the title to free
// play, then for each song (Bopeebo, Cocoa, Bopeebo again) the song's row
// selected and ENTER pressed, a few seconds played, the song ended and back
// to free play. Prints one line, exactly:
//   songs: runs=3 longest_frame_ms=<f> peak_vmhwm_mb=<p> steady_mb=<s>
//   longest_frame_ms the longest gap between two presented frames from
//                    free play's ENTER to each song's countdown (the aim:
//                    100 ms at most on 2 cores under a software GL);
//   peak_vmhwm_mb    the process's peak resident size (VmHWM) over the whole
//                    run, every creation included;
//   steady_mb        the largest resident size a song settles at (read once
//                    it has played PLAY_MS); the aim: the peak at most 40 MB
//                    above it.
// The program runs once per process: repeat the process, not the walk.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "game/data/Conductor.h"
#include "game/play/PlayState.h"
#include "game/play/SongClock.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/TitleState.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// A field of /proc/self/status in MiB ("VmHWM", "VmRSS").
double statusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024;  // kB
  return 0;
}

constexpr std::array<const char*, 3> SONGS = {"Bopeebo", "Cocoa", "Bopeebo"};
constexpr double PLAY_MS = 4000;
constexpr int SETTLE_FRAMES = 120;
constexpr int32_t KEY_ENTER = 13;

void sendKey(bool down, int32_t code) {
  platform::Lib::get_current()->get_stage()->dispatchEvent(rt::New<platform::KeyboardEvent>(
      down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, 0, code));
}

// Puts free play's selection on the song's row; false when it lists none.
bool select(game::FreeplayState& menu, const std::string& song) {
  const rt::Value songs = rt::getProperty(rt::Value(&menu), "songs");
  const auto* list = songs.as<rt::Array>();
  for (int32_t i = 0; list && i < list->length(); ++i)
    if (rt::getProperty(list->get(i), "songName").toString() == song) {
      rt::setField(rt::Value(&menu), "curSelected", rt::Value(i));
      menu.changeSelection(0);
      return true;
    }
  return false;
}

// The walk from the title through the three songs, one step a frame.
class ThreeSongs {
 public:
  void frame() {
    const Clock::time_point now = Clock::now();
    if (timing_) longestFrameMs = std::max(longestFrameMs, std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
    gx::GxState* state = gx::GxG::get_state().get();
    auto* play = dynamic_cast<game::PlayState*>(state);
    switch (step_) {
      case Step::Title:
        if (dynamic_cast<game::TitleState*>(state) && game::TitleState::initialized && settled()) {
          gx::GxTransitionableState::defaultTransIn = nullptr;
          gx::GxTransitionableState::defaultTransOut = nullptr;
          gx::GxG::switchState(rt::New<game::FreeplayState>());
          next(Step::Menu);
        }
        break;
      case Step::Menu:
        if (auto* menu = dynamic_cast<game::FreeplayState*>(state); menu && settled()) {
          if (!select(*menu, SONGS[song_])) {
            failed = true;
            next(Step::Done);
            break;
          }
          sendKey(true, KEY_ENTER);
          timing_ = true;  // from the press on
          next(Step::Enter);
        }
        break;
      case Step::Enter:
        sendKey(false, KEY_ENTER);
        next(Step::Starting);
        break;
      case Step::Starting:
        if (play && play->clock().countingIn()) {
          timing_ = false;
          next(Step::Playing);
        }
        break;
      case Step::Playing:
        if (!play) break;
        rt::setField(rt::Value(play), "health", rt::Value(1.0));  // kept alive: the run measures, not the player
        if (game::Conductor::songPosition >= PLAY_MS) {
          steadyMb = std::max(steadyMb, statusMb("VmRSS"));
          play->endSong();
          next(Step::Ended);
        }
        break;
      case Step::Ended:
        if (settled()) {
          if (play) play->set_active(true);
          gx::GxG::switchState(rt::New<game::FreeplayState>());
          next(++song_ == SONGS.size() ? Step::Done : Step::Menu);
        }
        break;
      case Step::Done:
        break;
    }
  }
  bool done() const { return step_ == Step::Done; }
  double longestFrameMs = 0, steadyMb = 0;
  bool failed = false;

 private:
  enum class Step { Title, Menu, Enter, Starting, Playing, Ended, Done };
  bool settled() { return ++frames_ > SETTLE_FRAMES; }
  void next(Step step) {
    step_ = step;
    frames_ = 0;
  }

  Step step_ = Step::Title;
  size_t song_ = 0;
  int frames_ = 0;
  bool timing_ = false;
  Clock::time_point last_ = Clock::now();
};

}  // namespace

int main() {
  app::bootProgram();
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path storage = fs::temp_directory_path() / ("gx-songs-bench-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  fs::current_path(GX_SOURCE_DIR);
  rt::setTraceSink([](std::string_view) {});
  ThreeSongs walk;
  app::ProgramHooks hooks;
  hooks.injectEvents = [&](platform::Application&) {
    gx::GxG::autoPause = false;  // another window may take the focus
    walk.frame();
  };
  hooks.stopRequested = [&] { return walk.done(); };
  const int code = app::ApplicationMain::run({}, hooks);
  rt::setTraceSink(nullptr);
  fs::remove_all(storage);
  if (code != 0 || walk.failed) {
    std::fprintf(stderr, "bench_app_songs: the walk did not finish (exit %d)\n", code);
    return 1;
  }
  std::printf("songs: runs=%zu longest_frame_ms=%.1f peak_vmhwm_mb=%.1f steady_mb=%.1f\n", SONGS.size(),
              walk.longestFrameMs, statusMb("VmHWM"), walk.steadyMb);
  return 0;
}
