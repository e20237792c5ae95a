// The front screens' costs: building sprite-font rows as a song list does
// (100 bold rows of 20 characters in one frame: ms, and heap allocations per
// glyph; the aim is under 10 ms), and the main menu from its creation to
// its first frame, headless (ms; the aim is within two frames at the 120
// cap, 16.7 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "bench/game/BenchWorld.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/util/GxSave.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/TolvaEngineData.h"
#include "game/screens/Alphabet.h"
#include "game/screens/MainMenuState.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"

namespace {

using benchgame::World;
World& world() { return benchgame::world(true); }

void BM_AlphabetHundredBoldRows(benchmark::State& state) {
  world();
  const std::string row = "Philly Nice Remix Tw";  // 20 characters, 18 letters
  { auto warm = rt::New<game::Alphabet>(0, 0, row, true); }
  uint64_t allocs = 0, glyphs = 0;
  for (auto _ : state) {
    std::vector<rt::Ref<game::Alphabet>> rows;
    rows.reserve(100);
    const uint64_t before = gxtest::allocationCount();
    for (int i = 0; i < 100; ++i) rows.push_back(rt::New<game::Alphabet>(0, 70.0 * i, row, true));
    allocs += gxtest::allocationCount() - before;
    for (auto& r : rows) glyphs += r->listOAlphabets.size();
    state.PauseTiming();
    for (auto& r : rows) r->destroy();
    rows.clear();
    state.ResumeTiming();
  }
  state.counters["allocs/glyph"] = double(allocs) / double(glyphs);
  state.counters["glyphs/round"] = double(glyphs) / double(state.iterations());
}
BENCHMARK(BM_AlphabetHundredBoldRows)->Unit(benchmark::kMillisecond);

void BM_MainMenuCreateToFirstFrame(benchmark::State& state) {
  World& w = world();
  game::MainMenuState::firstStart = true;
  for (auto _ : state) {
    gx::GxG::switchState(rt::New<game::MainMenuState>());
    w.application->runFrames(1);  // the switch, the creation, one update and the draw
    state.PauseTiming();
    gx::GxG::switchState(rt::New<gx::GxState>());
    w.application->runFrames(1);
    game::MainMenuState::firstStart = true;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainMenuCreateToFirstFrame)->Unit(benchmark::kMillisecond);


}  // namespace

// The kit stays up to the end: the process leaves without tearing it down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
