// Saving and loading the replay of a long song: 5 000 judged notes and 5 000
// analysed presses (the aim is 30 ms at most for each). Saving includes the
// JSON text (also measured alone), the atomic file write with its flush to
// the disk, and reading the file back into the record.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "bench/game/data/BenchBoot.h"
#include "game/data/Replay.h"
#include "game/data/WallClock.h"
#include "game/play/SongSetup.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "runtime/Diagnostics.h"
#include "tests/game/data/ReplayRun.h"

namespace {

constexpr size_t kNotes = 5000;
constexpr size_t kPresses = 5000;

// A replay folder under a temporary working directory for one benchmark,
// and the recorded run it saves.
class ReplayFolder {
 public:
  ReplayFolder() : old_(std::filesystem::current_path()) {
    dir_ = std::filesystem::temp_directory_path() / ("gx_replay_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / game::Replay::FOLDER);
    std::filesystem::current_path(dir_);
    gametest::bootDataForBench();
    rt::setTraceSink([](std::string_view) {});
    game::setWallClockForTests([] { return 1627581909000.0; });
    game::songSetup().setSong(platform::JsonReader::parse(R"({"song": "Bench Song", "speed": 2.2})").as<rt::Record>());
    run = gametest::makeReplayRun(10, kNotes, kPresses, 35);
  }
  ~ReplayFolder() {
    rt::setTraceSink(nullptr);
    game::resetData();
    game::resetPlay();
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }
  rt::Ref<game::Replay> save() const {
    auto rep = rt::New<game::Replay>("na");
    rep->SaveReplay(run.notes, run.judgements, run.analysis);
    return rep;
  }

  gametest::ReplayRun run;

 private:
  std::filesystem::path old_, dir_;
};

void BM_SaveReplay5000(benchmark::State& state) {
  ReplayFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(folder.save()->replay().get());
}
BENCHMARK(BM_SaveReplay5000)->Unit(benchmark::kMillisecond);

void BM_LoadReplay5000(benchmark::State& state) {
  ReplayFolder folder;
  rt::Ref<game::Replay> saved = folder.save();
  for (auto _ : state) {
    rt::Ref<game::Replay> rep = game::Replay::LoadReplay(saved->path());
    benchmark::DoNotOptimize(rep->replay().get());
  }
}
BENCHMARK(BM_LoadReplay5000)->Unit(benchmark::kMillisecond);

// The JSON text alone, of the record as a save leaves it (the live analysis).
void BM_ReplayText5000(benchmark::State& state) {
  ReplayFolder folder;
  rt::Ref<game::Replay> saved = folder.save();
  size_t bytes = 0;
  for (auto _ : state) bytes = platform::JsonWriter::write(rt::Value(saved->replay())).size();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_ReplayText5000)->Unit(benchmark::kMillisecond);

}  // namespace
