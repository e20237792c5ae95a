// Resident memory over three songs in a row in one run of the real program
// (run with xvfb-run and the null audio driver), the first and the third the
// same song, each played a few seconds from free play's setup and ended:
//   rss_caching_mb the largest resident size on the caching screen (the
//                  first state: it reads every song's tracks);
//   rss_title_mb     resident at the title once it shows the logo;
//   rss_menu_mb      resident at the main menu after it, before any song;
//   rss_song<i>_mb   the largest resident size while song i plays;
//   rss_after<i>_mb  resident back on free play after song i ended;
//   growth_mb        rss_after3 less rss_after1 (the aim: under 5 MB: what a
//                    song allocates is given back when it ends);
//   heap_menu_mb, heap_after<i>_mb  the C heap in use at the same points
//                    (the rest of the resident size is code, the GL
//                    driver's own memory and the allocator's free pages);
//   free_after<i>_mb the allocator's free blocks it still holds there;
//   graphics_after<i> the graphics cache's entries back on free play.
// The program runs once per process: repeat the program, not the benchmark.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/addons/transition/GxTransitionableState.h"
#include "engine/core/GxG.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "game/data/Conductor.h"
#include "game/data/Song.h"
#include "game/play/PlayState.h"
#include "game/play/SongSetup.h"
#include "game/screens/Caching.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/TitleState.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace fs = std::filesystem;

namespace {

double heapInUseMb() {
  const struct mallinfo2 info = ::mallinfo2();
  return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

double residentMb() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * double(::sysconf(_SC_PAGESIZE)) / (1024 * 1024);
}

struct StockSong {
  const char* name;  // the chart's song name
  const char* file;  // its chart file and folder key
  int32_t week;
};
// Two stages' worth of singers and backdrops; the first comes back third.
constexpr std::array<StockSong, 3> SONGS = {{{"Bopeebo", "Bopeebo", 2}, {"Cocoa", "Cocoa", 5}, {"Bopeebo", "Bopeebo", 2}}};
// How long each song plays, and the frames each screen gets to settle.
constexpr double PLAY_MS = 4000;
constexpr int SETTLE_FRAMES = 120;

// The walk from the title through the three songs, one step a frame.
class ThreeSongs {
 public:
  void frame() {
    gx::GxState* state = gx::GxG::get_state().get();
    auto* play = dynamic_cast<game::PlayState*>(state);
    switch (step_) {
      case Step::Title:
        if (dynamic_cast<game::Caching*>(state)) cachingMb = std::max(cachingMb, residentMb());
        if (dynamic_cast<game::TitleState*>(state) && game::TitleState::initialized && settled()) {
          gx::GxTransitionableState::defaultTransIn = nullptr;
          gx::GxTransitionableState::defaultTransOut = nullptr;
          titleMb = residentMb();
          gx::GxG::switchState(rt::New<game::MainMenuState>());
          next(Step::MainMenu);
        }
        break;
      case Step::MainMenu:
        if (dynamic_cast<game::MainMenuState*>(state) && settled()) {
          menuMb = residentMb();
          menuHeapMb = heapInUseMb();
          startSong();
        }
        break;
      case Step::Playing:
        if (!play || play != game::PlayState::instance.get() || play == previous_) break;
        peak_[song_] = std::max(peak_[song_], residentMb());
        // Kept alive: the run measures memory, not the player.
        rt::setField(rt::Value(play), "health", rt::Value(1.0));
        if (game::Conductor::songPosition >= PLAY_MS) {
          previous_ = play;
          play->endSong();
          next(Step::Ended);
        }
        break;
      case Step::Ended:
        if (play) peak_[song_] = std::max(peak_[song_], residentMb());
        if (settled()) {
          if (play) play->set_active(true);
          gx::GxG::switchState(rt::New<game::FreeplayState>());
          next(Step::Menu);
        }
        break;
      case Step::Menu:
        if (dynamic_cast<game::FreeplayState*>(state) && settled()) {
          after_[song_] = residentMb();
          afterHeap_[song_] = heapInUseMb();
          afterGraphics_[song_] = double(gx::GxG::bitmap->size());
          afterFree_[song_] = double(::mallinfo2().fordblks) / (1024 * 1024);
          if (++song_ == SONGS.size()) next(Step::Done);
          else startSong();
        }
        break;
      case Step::Done:
        break;
    }
  }
  bool done() const { return step_ == Step::Done; }
  double peak(size_t i) const { return peak_[i]; }
  double after(size_t i) const { return after_[i]; }
  double afterHeap(size_t i) const { return afterHeap_[i]; }
  double afterGraphics(size_t i) const { return afterGraphics_[i]; }
  double afterFree(size_t i) const { return afterFree_[i]; }
  double cachingMb = 0, titleMb = 0, menuMb = 0, menuHeapMb = 0;

 private:
  enum class Step { Title, MainMenu, Playing, Ended, Menu, Done };
  bool settled() { return ++frames_ > SETTLE_FRAMES; }
  void next(Step step) {
    step_ = step;
    frames_ = 0;
  }
  void startSong() {
    const StockSong& s = SONGS[song_];
    game::songSetup().setSong(game::Song::loadFromJson(s.file, s.name));
    game::songSetup().isStoryMode = false;
    game::songSetup().storyDifficulty = 1;
    game::songSetup().storyWeek = s.week;
    gx::GxG::switchState(game::LoadingState::getNextState(rt::New<game::PlayState>(), true));
    next(Step::Playing);
  }

  Step step_ = Step::Title;
  size_t song_ = 0;
  int frames_ = 0;
  const gx::GxState* previous_ = nullptr;
  std::array<double, SONGS.size()> peak_{}, after_{}, afterHeap_{}, afterGraphics_{}, afterFree_{};
};

void BM_ThreeSongsInARow(benchmark::State& state) {
  static const bool booted = (app::bootProgram(), true);
  (void)booted;
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path storage = fs::temp_directory_path() / ("gx-songs-bench-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  const fs::path savedCwd = fs::current_path();
  fs::current_path(GX_SOURCE_DIR);
  rt::setTraceSink([](std::string_view) {});
  for (auto _ : state) {
    ThreeSongs walk;
    app::ProgramHooks hooks;
    hooks.injectEvents = [&](platform::Application&) { walk.frame(); };
    hooks.stopRequested = [&] { return walk.done(); };
    if (app::ApplicationMain::run({}, hooks) != 0) state.SkipWithError("the program did not exit 0");
    state.counters["rss_caching_mb"] = walk.cachingMb;
    state.counters["rss_title_mb"] = walk.titleMb;
    state.counters["rss_menu_mb"] = walk.menuMb;
    state.counters["heap_menu_mb"] = walk.menuHeapMb;
    for (size_t i = 0; i < SONGS.size(); ++i) {
      state.counters["rss_song" + std::to_string(i + 1) + "_mb"] = walk.peak(i);
      state.counters["rss_after" + std::to_string(i + 1) + "_mb"] = walk.after(i);
      state.counters["heap_after" + std::to_string(i + 1) + "_mb"] = walk.afterHeap(i);
      state.counters["graphics_after" + std::to_string(i + 1)] = walk.afterGraphics(i);
      state.counters["free_after" + std::to_string(i + 1) + "_mb"] = walk.afterFree(i);
    }
    state.counters["growth_mb"] = walk.after(SONGS.size() - 1) - walk.after(0);
  }
  rt::setTraceSink(nullptr);
  fs::current_path(savedCwd);
  fs::remove_all(storage);
}
BENCHMARK(BM_ThreeSongsInARow)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
