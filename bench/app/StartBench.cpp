// The program's start-up as a player sees it, under the X display with the
// generated content (run with xvfb-run and the null audio driver):
//   first_frame_ms   the program function's call to the first buffer swap
//                    (the aim: 300 ms at most);
//   caching_ms       the call to the caching screen's first frame;
//   title_ms         the call to the title screen's first frame;
//   longest_frame_ms the longest main-thread frame while caching (the aim:
//                    one frame at the 120 cap, 8.3 ms);
//   longest_later_ms the same past the caching screen's first two frames,
//                    which hold the software GL driver's first-use shader
//                    compiles;
//   pcm_per_song     decoded bytes the sound cache holds per song;
//   kept_per_song    every byte of a song's tracks the sound cache holds
//                    (decoded and encoded);
//   rss_per_song     resident memory grown while caching, per song;
//   rss_caching_mb   resident at the caching screen's first frame;
//   rss_title_mb     resident at the title's first frame.
// The program runs once per process: repeat the program, not the benchmark.
// Also the parse of a 10 000-entry library manifest.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Boot.h"
#include "app/entry/ApplicationMain.h"
#include "engine/core/GxG.h"
#include "game/data/Paths.h"
#include "game/screens/Caching.h"
#include "game/screens/CachingWorker.h"
#include "game/screens/TitleState.h"
#include "platform/assets/AssetManifest.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "runtime/Diagnostics.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void boot() {
  static const bool booted = (app::bootProgram(), true);
  (void)booted;
}

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  double pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * double(::sysconf(_SC_PAGESIZE));
}

struct CachedSongs {
  double pcmBytes = 0, keptBytes = 0;
  int songs = 0;
};

// The bytes of every song's tracks in the sound cache, and the songs.
CachedSongs cachedSongs() {
  CachedSongs cached;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(game::kSongFolder, error)) {
    ++cached.songs;
    const std::string name = entry.path().filename().string();
    for (const std::string& id : {game::Paths::inst(name), game::Paths::voices(name)}) {
      const rt::Ref<rt::Object> object = platform::Assets::getSound(id);
      const auto* sound = dynamic_cast<const platform::Sound*>(object.get());
      if (!sound || !sound->pcm()) continue;
      const double pcm = double(sound->pcm()->samples.size() * sizeof(int16_t));
      cached.pcmBytes += pcm;
      cached.keptBytes += pcm + (sound->pcm()->encoded ? double(sound->pcm()->encoded->size()) : 0);
    }
  }
  return cached;
}

void BM_ProgramStart(benchmark::State& state) {
  boot();
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path storage = fs::temp_directory_path() / ("gx-start-bench-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  const fs::path savedCwd = fs::current_path();
  fs::current_path(GX_SOURCE_DIR);
  rt::setTraceSink([](std::string_view) {});

  for (auto _ : state) {
    double firstFrame = 0, caching = 0, title = 0, longest = 0, longestLater = 0, rssAtCaching = 0, rssAtTitle = 0;
    int cachingFrames = 0;
    Clock::time_point lastFrame;
    const Clock::time_point start = Clock::now();
    app::ProgramHooks hooks;
    hooks.firstFrame = [&](platform::Application&) { firstFrame = msSince(start); };
    hooks.injectEvents = [&](platform::Application&) {
      const auto& current = gx::GxG::get_state();
      if (!title && dynamic_cast<game::TitleState*>(current.get())) {
        title = msSince(start);
        rssAtTitle = residentBytes();
        longest = std::max(longest, msSince(lastFrame));
      } else if (dynamic_cast<game::Caching*>(current.get())) {
        if (!caching) {
          caching = msSince(start);
          rssAtCaching = residentBytes();
        } else {
          const double frame = msSince(lastFrame);
          longest = std::max(longest, frame);
          if (++cachingFrames > 2) longestLater = std::max(longestLater, frame);
        }
        lastFrame = Clock::now();
      }
    };
    hooks.stopRequested = [&] { return title > 0; };
    if (app::ApplicationMain::run({}, hooks) != 0) state.SkipWithError("the program did not exit 0");
    state.SetIterationTime(title / 1000);
    const CachedSongs cached = cachedSongs();
    const int songs = cached.songs;
    state.counters["first_frame_ms"] = firstFrame;
    state.counters["caching_ms"] = caching;
    state.counters["title_ms"] = title;
    state.counters["longest_frame_ms"] = longest;
    state.counters["longest_later_ms"] = longestLater;
    state.counters["songs"] = songs;
    state.counters["pcm_per_song"] = songs ? cached.pcmBytes / songs : 0;
    state.counters["kept_per_song"] = songs ? cached.keptBytes / songs : 0;
    state.counters["rss_per_song"] = songs ? (rssAtTitle - rssAtCaching) / songs : 0;
    state.counters["rss_caching_mb"] = rssAtCaching / (1024 * 1024);
    state.counters["rss_title_mb"] = rssAtTitle / (1024 * 1024);
  }
  rt::setTraceSink(nullptr);
  fs::current_path(savedCwd);
  fs::remove_all(storage);
}
BENCHMARK(BM_ProgramStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string manifestText(int entries) {
  std::string text = R"({"name":"bench","rootPath":"..","assets":[)";
  for (int i = 0; i < entries; ++i) {
    if (i) text += ',';
    const std::string n = std::to_string(i);
    text += R"({"id":"assets/bench/images/item)" + n + R"(.png","path":"assets/bench/images/item)" + n +
            R"(.png","size":)" + std::to_string(1000 + i) + R"(,"type":"IMAGE"})";
  }
  return text + "]}";
}

void BM_ParseManifest10000Entries(benchmark::State& state) {
  boot();
  const std::string text = manifestText(10000);
  for (auto _ : state) {
    auto manifest = platform::AssetManifest::parse(text, "./manifest/");
    if (!manifest || manifest->assets.size() != 10000) state.SkipWithError("the manifest did not parse");
    benchmark::DoNotOptimize(manifest.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseManifest10000Entries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
