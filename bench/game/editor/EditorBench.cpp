// The chart editor's hot spots: the grid rebuild of one section holding 400
// notes with tails (µs per call; the aim is under 2 ms), and the autosave of a
// 5 000-note chart, its text written and the slot flushed (µs per call; it
// runs after every placed note).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Boot.h"
#include "bench/game/BenchWorld.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/editor/ChartingState.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace {

using benchgame::world;
using benchgame::World;

// sections of 16 steps at 150 bpm (a section is 1 600 ms), notes spread
// over them, every other one with a tail.
rt::Ref<rt::Record> chart(int32_t notes, int32_t sections) {
  std::ostringstream s;
  s << R"({"song": "Bopeebo", "bpm": 150, "speed": 2, "needsVoices": true, "player1": "bf", "player2": "dad",)"
    << R"( "notes": [)";
  const int32_t each = sections ? notes / sections : 0;
  for (int32_t sec = 0; sec < sections; ++sec) {
    s << (sec ? "," : "") << R"({"lengthInSteps": 16, "bpm": 150, "changeBPM": false, "mustHitSection": true,)"
      << R"( "typeOfSection": 0, "altAnim": false, "sectionNotes": [)";
    for (int32_t i = 0; i < each; ++i)
      s << (i ? "," : "") << "[" << sec * 1600 + (i * 1600.0 / each) << "," << i % 8 << "," << (i % 2 ? 150 : 0)
        << "]";
    s << "]}";
  }
  s << "]}";
  rt::Value v = platform::JsonReader::parse(s.str());
  return rt::Ref<rt::Record>(v.as<rt::Record>());
}

rt::Ref<game::ChartingState> editorOn(rt::Ref<rt::Record> song) {
  world();
  game::songSetup().setSong(std::move(song));
  game::ChartingState::lastSection = 0;
  auto e = rt::New<game::ChartingState>();
  e->create();
  return e;
}

// Arg: the notes in the section (0 gives the grid and line alone).
void BM_UpdateGrid400NotesWithTails(benchmark::State& state) {
  auto e = editorOn(chart(int32_t(state.range(0)), 1));
  for (auto _ : state) e->updateGrid();
  state.counters["us/call"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  e->destroy();
}
BENCHMARK(BM_UpdateGrid400NotesWithTails)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_Autosave5000NoteChart(benchmark::State& state) {
  auto e = editorOn(chart(5000, 100));
  for (auto _ : state) e->autosaveSong();
  state.counters["us/call"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = double(e->chartText().size());
  e->destroy();
}
BENCHMARK(BM_Autosave5000NoteChart)->Unit(benchmark::kMicrosecond);

}  // namespace


// The kit and the game stay up to the end: the process leaves without
// tearing them down after the other statics are gone.
int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
