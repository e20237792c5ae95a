// The program's start-up as a player sees it, under the X display with the
// generated content (run with xvfb-run and the null audio driver). Each run
// is a process of its own, timed from just before its exec, and set beside a
// bare SDL GL window (bench_bare_window, built beside this program) started
// the same way, runs of the two taking turns; the figures are medians:
//   first_frame_ms   exec to the program's first buffer swap;
//   caching_ms       exec to the caching screen's first frame;
//   title_ms         exec to the title screen's first frame;
//   bare_ms          exec to the bare window's first swap;
//   title_vs_bare    title_ms / bare_ms (the aim: 1.3 at most);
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
// Also the parse of a 10 000-entry library manifest.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

int64_t monotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

void boot() {
  static const bool booted = (app::bootProgram(), true);
  (void)booted;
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

using Figures = std::map<std::string, double>;

// The child: the program as its main runs it, timed from the parent's T0_NS;
// its figures go to OUT_FD as "name=value" lines.
int runChild(int64_t t0, int outFd) {
  const auto msSince = [t0] { return double(monotonicNs() - t0) / 1e6; };
  app::bootProgram();
  rt::setTraceSink([](std::string_view) {});
  double firstFrame = 0, caching = 0, title = 0, longest = 0, longestLater = 0, rssAtCaching = 0, rssAtTitle = 0;
  int cachingFrames = 0;
  double lastFrame = 0;
  app::ProgramHooks hooks;
  hooks.firstFrame = [&](platform::Application&) { firstFrame = msSince(); };
  hooks.injectEvents = [&](platform::Application&) {
    const auto& current = gx::GxG::get_state();
    if (!title && dynamic_cast<game::TitleState*>(current.get())) {
      title = msSince();
      rssAtTitle = residentBytes();
      longest = std::max(longest, title - lastFrame);
    } else if (dynamic_cast<game::Caching*>(current.get())) {
      const double now = msSince();
      if (!caching) {
        caching = now;
        rssAtCaching = residentBytes();
      } else {
        longest = std::max(longest, now - lastFrame);
        if (++cachingFrames > 2) longestLater = std::max(longestLater, now - lastFrame);
      }
      lastFrame = now;
    }
  };
  hooks.stopRequested = [&] { return title > 0; };
  const int exit = app::ApplicationMain::run({}, hooks);
  const CachedSongs cached = cachedSongs();
  const int songs = cached.songs;
  std::ostringstream out;
  out << "first_frame_ms=" << firstFrame << "\ncaching_ms=" << caching << "\ntitle_ms=" << title
      << "\nlongest_frame_ms=" << longest << "\nlongest_later_ms=" << longestLater << "\nsongs=" << songs
      << "\npcm_per_song=" << (songs ? cached.pcmBytes / songs : 0)
      << "\nkept_per_song=" << (songs ? cached.keptBytes / songs : 0)
      << "\nrss_per_song=" << (songs ? (rssAtTitle - rssAtCaching) / songs : 0)
      << "\nrss_caching_mb=" << rssAtCaching / (1024 * 1024) << "\nrss_title_mb=" << rssAtTitle / (1024 * 1024)
      << "\n";
  const std::string text = out.str();
  if (::write(outFd, text.data(), text.size()) != ssize_t(text.size())) return 1;
  return exit;
}

// Starts PROGRAM with ARGS (T0_NS, the time read just before its exec,
// appended by this function) and reads its "name=value" lines, from its
// stdout or from the pipe it is told of; empty when it failed.
Figures runTimed(const std::string& program, std::vector<std::string> args, bool figuresOnPipe) {
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const int64_t t0 = monotonicNs();
  args.insert(args.begin(), program);
  args.push_back(std::to_string(t0));
  if (figuresOnPipe) args.push_back(std::to_string(fds[1]));
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (!figuresOnPipe) ::dup2(fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (pid < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  Figures figures;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) figures[line.substr(0, equals)] = std::strtod(line.c_str() + equals + 1, nullptr);
  }
  return figures;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

constexpr int kStartRuns = 5;

void BM_ProgramStart(benchmark::State& state) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const fs::path bare = self.parent_path() / "bench_bare_window";
  setenv("ALSOFT_DRIVERS", "null", 0);
  const fs::path storage = fs::temp_directory_path() / ("gx-start-bench-" + std::to_string(::getpid()));
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  const fs::path savedCwd = fs::current_path();
  fs::current_path(GX_SOURCE_DIR);

  for (auto _ : state) {
    std::map<std::string, std::vector<double>> runs;
    for (int i = 0; i < kStartRuns; ++i) {
      const Figures program = runTimed(self.string(), {"--start-child"}, true);
      const Figures window = runTimed(bare.string(), {}, false);
      if (program.empty() || !window.count("bare_first_swap_ms")) {
        state.SkipWithError(program.empty() ? "the program did not exit 0" : "the bare window did not swap");
        break;
      }
      for (const auto& [name, value] : program) runs[name].push_back(value);
      runs["bare_ms"].push_back(window.at("bare_first_swap_ms"));
    }
    if (runs.empty()) break;
    for (const auto& [name, values] : runs) state.counters[name] = median(values);
    const double bareMs = median(runs["bare_ms"]);
    state.counters["title_vs_bare"] = bareMs > 0 ? median(runs["title_ms"]) / bareMs : 0;
    state.SetIterationTime(median(runs["title_ms"]) / 1000);
  }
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

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--start-child") == 0)
    return runChild(std::strtoll(argv[2], nullptr, 10), std::atoi(argv[3]));
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
