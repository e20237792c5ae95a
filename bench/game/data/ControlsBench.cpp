// The difficulty estimate of a 10 000-note chart (free play takes it on
// every selection change; the aim is 2 ms at most), and player one's UP_P
// read twice in a tick: the first read evaluates the action's bindings, the
// second answers from the action's cache.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "bench/game/data/BenchBoot.h"
#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/core/game/GxGame.h"
#include "game/data/ChartText.h"
#include "game/data/Controls.h"
#include "game/data/DiffCalc.h"
#include "game/data/Song.h"
#include "platform/app/Application.h"
#include "platform/display/Lib.h"
#include "runtime/Diagnostics.h"

namespace {

void BM_CalculateDiff10000Notes(benchmark::State& state) {
  gametest::bootDataForBench();
  std::ifstream in(GX_SOURCE_DIR "/tests/corpus/chart/notes-10000", std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  rt::Ref<rt::Record> chart = game::Song::parseJSONshit(std::string(game::cleanChartText(content.str())));
  const rt::Value song(chart);
  for (auto _ : state) benchmark::DoNotOptimize(game::DiffCalc::CalculateDiff(song));
}
BENCHMARK(BM_CalculateDiff10000Notes)->Unit(benchmark::kMicrosecond);

// A game object (for its ticks and the key manager) and player one's set.
struct Player {
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  rt::Ref<gx::GxGame> game;
  rt::Ref<game::Controls> controls;
  Player() {
    gametest::bootDataForBench();
    app = platform::Application::createHeadless();
    app->createWindow(platform::WindowAttributes());
    stage = platform::Lib::start(app);
    game = rt::New<gx::GxGame>(1280, 720, rt::classValueOf<gx::GxState>(), 1.0, 60, 60, true, false);
    platform::Lib::get_current()->addChild(game);
    rt::setTraceSink([](std::string_view) {});  // the binding repair's lines
    controls = rt::New<game::Controls>("player0");
    rt::setTraceSink(nullptr);
    game->ticks = 16;
  }
  ~Player() {
    controls = nullptr;
    platform::Lib::reset();
    game = nullptr;
    stage = nullptr;
    app = nullptr;
  }
};

void BM_UpPFirstReadInATick(benchmark::State& state) {
  Player p;
  for (auto _ : state) {
    p.game->ticks += 16;
    benchmark::DoNotOptimize(p.controls->get_UP_P());
  }
}
BENCHMARK(BM_UpPFirstReadInATick);

void BM_UpPCachedRead(benchmark::State& state) {
  Player p;
  benchmark::DoNotOptimize(p.controls->get_UP_P());
  for (auto _ : state) benchmark::DoNotOptimize(p.controls->get_UP_P());
}
BENCHMARK(BM_UpPCachedRead);

}  // namespace
