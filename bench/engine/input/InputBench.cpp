// The keyboard's per-step update with keys held, one key press and release
// through the stage's dispatch, and the gamepad manager's update with four
// pads whose sticks move: none may allocate.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/input/Boot.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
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
#include "runtime/Reflect.h"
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
  for (int32_t code = gx::GxKey::A; code < gx::GxKey::A + 10; ++code) {
    const rt::Value args[] = {rt::Value(code), rt::Value(true)};
    rt::callMethod(rt::Value(gx::GxG::keys), "updateKeyStates", args);
  }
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
static void BM_GamepadManagerUpdate4Pads(benchmark::State& state) {
  Setup s;
  auto* os = s.app->headless();
  for (int i = 0; i < 4; ++i) os->addController("XInput Controller");
  s.app->runFrame();  // the kit lists them
  auto manager = rt::New<gx::GxGamepadManager>();
  auto* list = platform::GameInput::kit().get();
  manager->update();  // every pad makes its inputs once
  uint64_t allocs = 0;
  double t = 0;
  for (auto _ : state) {
    // Sticks sweep across their thresholds and back; the A buttons toggle.
    t += 0.05;
    const double v = t - 2.0 * double(int32_t(t / 2.0)) - 1.0;
    for (int32_t d = 0; d < 4; ++d) {
      auto* device = list->getDeviceAt(d).get();
      for (int32_t axis = 0; axis < 4; ++axis) device->getControlAt(axis)->value = axis % 2 ? -v : v;
      device->getControlAt(6)->value = v > 0 ? 1 : 0;
    }
    gxtest::AllocationScope scope;
    manager->update();
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(manager->anyPressed(gx::GxGamepadInputID::A));
  state.counters["allocs"] = double(allocs);
  manager->destroy();
}
BENCHMARK(BM_GamepadManagerUpdate4Pads)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
