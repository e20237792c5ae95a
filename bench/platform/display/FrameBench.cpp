// One headless frame with 100 "enterFrame" listeners and no OS events.
#include <benchmark/benchmark.h>

#include "platform/display/Lib.h"
#include "testing/AllocCounter.h"

using namespace platform;

static void BM_HeadlessFrame100EnterFrameListeners(benchmark::State& state) {
  auto app = Application::createHeadless();
  app->createWindow(WindowAttributes{});
  auto stage = Lib::start(app);
  std::vector<rt::Ref<Sprite>> sprites;
  int64_t calls = 0;
  for (int i = 0; i < 100; ++i) {
    auto s = rt::New<Sprite>();
    if (i % 2 == 0) Lib::get_current()->addChild(s);  // half on stage, half off
    // The listener holds the counter by reference, so the counter must outlive every frame that is
    // run here.
    s->addEventListener(Event::ENTER_FRAME, rt::fn([&calls](rt::Args) {
      ++calls;
      return rt::Value();
    }));
    // This reference keeps the sprites that were not added to the stage alive for the whole run.
    sprites.push_back(s);
  }
  ManualClock& clock = *app->manualClock();
  app->runFrames(10);  // warm up the reused buffers
  // Read after the warm-up, so that setup and first growth are not charged to the frames.
  uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) {
    app->runFrame();
    clock.clearWakeUps();
  }
  state.counters["allocs/frame"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
  // A rate that is then inverted gives seconds per listener call: 1 000 frames in 0.01 s are 100
  // 000 calls, shown as 100n.
  state.counters["ns/listener"] =
      benchmark::Counter(double(state.iterations()) * 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(calls);
  Lib::reset();
}
BENCHMARK(BM_HeadlessFrame100EnterFrameListeners);

BENCHMARK_MAIN();
