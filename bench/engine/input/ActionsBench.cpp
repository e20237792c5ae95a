// A set shaped like the game's controls: 17 digital actions, each bound to
// two keys and to two buttons of pad 0, every action checked 10 times per
// frame while a scripted pad's buttons change. The first check of a frame
// evaluates the bindings, the other nine answer from the action's cache.
// Counters: nanoseconds per check (the checks alone are timed) and heap
// allocations per frame, the pads' update included.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/core/game/GxGame.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxKey.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionSet.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/GameInput.h"
#include "platform/display/Lib.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"
#include "tests/engine/core/EngineBoot.h"

namespace {

constexpr int kActions = 17;
constexpr int kChecksPerFrame = 10;

struct Game {
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  rt::Ref<gx::GxGame> game;
  Game() {
    gxtest::bootEngineForTests();
    app = platform::Application::createHeadless();
    app->createWindow(platform::WindowAttributes());
    stage = platform::Lib::start(app);
    game = rt::New<gx::GxGame>(1280, 720, rt::classValueOf<gx::GxState>(), 1.0, 120, 120, true, false);
    platform::Lib::get_current()->addChild(game);
  }
  ~Game() {
    platform::Lib::reset();
    game = nullptr;
    stage = nullptr;
    app = nullptr;
    gxtest::resetEngineForTests();
  }
};

// The game's kind of set: per action two keys and two pad buttons, with the
// triggers the controls use.
rt::Ref<gx::GxActionSet> controlsLikeSet() {
  using S = gx::GxInputStatus;
  const int32_t triggers[] = {S::PRESSED, S::JUST_PRESSED, S::JUST_RELEASED};
  auto set = rt::New<gx::GxActionSet>("controls");
  for (int i = 0; i < kActions; ++i) {
    auto a = rt::New<gx::GxActionDigital>("control");
    const int32_t t = triggers[i % 3];
    a->addKey(gx::GxKey::A + i, t)->addKey(gx::GxKey::LEFT + i % 4, t);
    a->addGamepad(i % 4, t, 0)->addGamepad(gx::GxGamepadInputID::DPAD_UP + i % 4, t, 0);
    set->add(a);
  }
  return set;
}

void BM_ControlsSetChecked10TimesPerFrame(benchmark::State& state) {
  Game g;
  g.app->headless()->addController("XInput Controller");
  g.app->runFrames(3);  // the pad exists and has made its inputs
  auto set = controlsLikeSet();
  std::vector<gx::GxActionDigital*> actions;
  for (const rt::Value& v : set->digitalActions->items) actions.push_back(v.as<gx::GxActionDigital>());
  auto* device = platform::GameInput::kit()->getDeviceAt(0).get();
  gx::GxGamepadManager& pads = *gx::GxG::gamepads;
  uint64_t allocs = 0;
  double checkSeconds = 0;
  int64_t frame = 0;
  bool any = false;
  for (auto _ : state) {
    ++frame;
    // The face buttons and the d-pad change every few frames.
    for (int32_t c = 6; c < 21; ++c) device->getControlAt(c)->value = (frame / 3 + c) % 4 == 0 ? 1 : 0;
    gxtest::AllocationScope scope;
    pads.update();
    g.game->ticks += 8;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < kChecksPerFrame; ++k)
      for (gx::GxActionDigital* a : actions) any ^= a->check();
    const auto end = std::chrono::steady_clock::now();
    allocs += scope.count();
    const double seconds = std::chrono::duration<double>(end - start).count();
    checkSeconds += seconds;
    state.SetIterationTime(seconds);
  }
  benchmark::DoNotOptimize(any);
  state.counters["ns/check"] = benchmark::Counter(checkSeconds * 1e9 / (kActions * kChecksPerFrame),
                                                  benchmark::Counter::kAvgIterations);
  state.counters["allocs/frame"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
  set->destroy();
}
// One iteration is one frame; its time is that of the frame's 170 checks.
BENCHMARK(BM_ControlsSetChecked10TimesPerFrame)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
