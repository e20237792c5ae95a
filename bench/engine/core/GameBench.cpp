// One frame of an empty state at 120 updates and 120 draws per second through
// the headless backend: one update step and one draw, with the real front
// ends; allocations counted per frame after a warm-up.
#include <benchmark/benchmark.h>

#include "app/Boot.h"
#include "app/entry/ManifestResources.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/render/Boot.h"
#include "platform/display/Lib.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"

static void BM_EmptyStateFrame120(benchmark::State& state) {
  app::bootProgram();
  app::ManifestResources::registerFonts();
  auto application = platform::Application::createHeadless();
  application->createWindow(platform::WindowAttributes{});
  auto stage = platform::Lib::start(application);
  auto game = rt::New<gx::GxGame>(1280, 720, rt::classValueOf<gx::GxState>(), 1.0, 120, 120, true, false);
  platform::Lib::get_current()->addChild(game);
  platform::ManualClock& clock = *application->manualClock();
  application->runFrames(50);  // warm-up
  clock.clearWakeUps();
  uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) {
    application->runFrame();
    clock.clearWakeUps();
  }
  state.counters["allocs/frame"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
  platform::Lib::reset();
  game = nullptr;
  gx::resetFacade();
  gx::resetRender();
}
BENCHMARK(BM_EmptyStateFrame120);

BENCHMARK_MAIN();
