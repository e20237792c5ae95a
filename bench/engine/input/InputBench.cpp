// The keyboard's per-step update with keys held, and one key press and
// release through the stage's dispatch: neither may allocate.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/input/Boot.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "platform/geom/Boot.h"
#include "testing/AllocCounter.h"

namespace {

struct Setup {
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  Setup() {
    platform::bootGeom();
    platform::bootBitmap();
    platform::bootApp();
    platform::bootDisplay();
    gx::bootBase();
    gx::bootCore();
    gx::bootFacade();
    gx::bootRender();
    gx::bootInput();
    app = platform::Application::createHeadless();
    app->createWindow(platform::WindowAttributes());
    stage = platform::Lib::start(app);
    gx::GxG::keys = rt::New<gx::GxKeyboard>();
  }
  ~Setup() {
    gx::GxG::keys = nullptr;
    platform::Lib::reset();
  }
};

}  // namespace

static void BM_KeyboardUpdate10Held(benchmark::State& state) {
  Setup s;
  gx::GxKeyboard& keys = *gx::GxG::keys;
  for (int32_t code = gx::GxKey::A; code < gx::GxKey::A + 10; ++code) keys.updateKeyStates(code, true);
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    keys.update();
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(keys.checkStatus(gx::GxKey::A, gx::GxInputStatus::PRESSED));
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_KeyboardUpdate10Held)->Unit(benchmark::kNanosecond);

static void BM_KeyDownUpThroughTheStage(benchmark::State& state) {
  Setup s;
  auto down = rt::New<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_DOWN, true, false, 'L', 'L');
  auto up = rt::New<platform::KeyboardEvent>(platform::KeyboardEvent::KEY_UP, true, false, 'L', 'L');
  s.stage->dispatchEvent(down);  // warm the dispatcher
  s.stage->dispatchEvent(up);
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    s.stage->dispatchEvent(down);
    s.stage->dispatchEvent(up);
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(gx::GxG::keys->checkStatus(gx::GxKey::L, gx::GxInputStatus::JUST_RELEASED));
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_KeyDownUpThroughTheStage)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
