// Asset ids resolved through the kit's registry (one probe for an asset of
// the week, two for one of "shared", two before the default library), a
// 10 000-note chart from its text: into its record (the song's script and
// the editor read it; the play state reads the game's form from it) and
// straight into the game's form in one pass (free play reads every chart it
// lists so; the aim is 1 000 instructions a note, under callgrind), then the
// game's form read from the record, and one step count of a beat state over
// a tempo-change map of 500 entries.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/game/data/BenchBoot.h"
#include "game/data/ChartReader.h"
#include "game/data/ChartText.h"
#include "game/data/Conductor.h"
#include "game/data/MusicBeatState.h"
#include "game/data/Paths.h"
#include "game/data/Song.h"
#include "platform/assets/Assets.h"
#include "runtime/Diagnostics.h"
#include "tests/game/data/access/MusicBeatStateAccess.h"

namespace {

void boot() { gametest::bootDataForBench(); }

// 0: the week's own image, 1: shared's, 2: none (the default library's id).
void BM_GetPath(benchmark::State& state) {
  boot();
  platform::Assets::clear();
  platform::Assets::registerFile("week3:assets/week3/images/a.png", "IMAGE", "unused");
  platform::Assets::registerFile("shared:assets/shared/images/b.png", "IMAGE", "unused");
  game::Paths::setCurrentLevel("week3");
  const char* key = state.range(0) == 0 ? "images/a.png" : state.range(0) == 1 ? "images/b.png" : "images/c.png";
  for (auto _ : state) benchmark::DoNotOptimize(game::Paths::getPath(key, "IMAGE"));
  platform::Assets::clear();
}
BENCHMARK(BM_GetPath)->Arg(0)->Arg(1)->Arg(2)->Iterations(100000);

std::string chartText() {
  std::ifstream in(GX_SOURCE_DIR "/tests/corpus/chart/notes-10000", std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void BM_LoadChart10000Notes(benchmark::State& state) {
  boot();
  const std::string text = chartText();
  for (auto _ : state) {
    rt::Ref<rt::Record> chart = game::Song::parseJSONshit(std::string(game::cleanChartText(text)));
    benchmark::DoNotOptimize(chart.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_LoadChart10000Notes)->Unit(benchmark::kMillisecond);

void BM_ReadChart10000NotesInOnePass(benchmark::State& state) {
  boot();
  const std::string text = chartText();
  for (auto _ : state) {
    game::ChartReader::Checked chart = game::ChartReader::parse(game::cleanChartText(text), "");
    benchmark::DoNotOptimize(chart.chart.get());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ReadChart10000NotesInOnePass)->Unit(benchmark::kMillisecond);

void BM_ReadChart10000NotesFromItsRecord(benchmark::State& state) {
  boot();
  rt::Ref<rt::Record> record = game::Song::parseJSONshit(std::string(game::cleanChartText(chartText())));
  for (auto _ : state) {
    game::ChartReader::Checked chart = game::ChartReader::check(*record, "", false);
    benchmark::DoNotOptimize(chart.chart.get());
  }
}
BENCHMARK(BM_ReadChart10000NotesFromItsRecord)->Unit(benchmark::kMillisecond);

void BM_UpdateCurStep500Entries(benchmark::State& state) {
  boot();
  for (int32_t i = 0; i < 500; ++i) {
    auto entry = rt::newRecord();
    entry->set("stepTime", rt::Value(i * 16));
    entry->set("songTime", rt::Value(i * 2000.0));
    entry->set("bpm", rt::Value(120));
    game::Conductor::bpmChangeMap->push(rt::Value(entry));
  }
  auto beats = rt::New<game::MusicBeatState>();
  game::Conductor::songPosition = 500000;
  for (auto _ : state) {
    beats->updateCurStep();
    benchmark::DoNotOptimize(gametest::MusicBeatStateAccess::curStep(*beats));
  }
  beats->destroy();
}
BENCHMARK(BM_UpdateCurStep500Entries);

}  // namespace

BENCHMARK_MAIN();
