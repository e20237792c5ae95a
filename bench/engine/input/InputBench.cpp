// The keyboard's per-step update with keys held, and one key press and
// release through the stage's dispatch: neither may allocate. The touch
// manager with five fingers down: a move through the stage's dispatch and
// one update allocate nothing; a whole tap allocates only its swipe. The
// gamepad manager's update with four pads whose sticks move allocates
// nothing. The mappings of every model answer getRawID and getID, and a
// status list reads through a Wii classic controller mapping, without
// allocating.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/input/Boot.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxSwipe.h"
#include "engine/input/GxTouchManager.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/app/Application.h"
#include "platform/app/Boot.h"
#include "platform/app/HeadlessBackend.h"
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
    gx::GxG::touches = rt::New<gx::GxTouchManager>();
  }
  ~Setup() {
    gx::GxG::swipes.clear();
    gx::GxG::touches = nullptr;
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
namespace {

rt::Ref<platform::TouchEvent> touchEvent(const char* type, int32_t id, double x = 0, double y = 0) {
  return rt::New<platform::TouchEvent>(type, true, false, id, x, y);
}

// Five fingers down and past their first steps.
void fiveFingersDown(Setup& s) {
  for (int32_t id = 1; id <= 5; ++id)
    s.stage->dispatchEvent(touchEvent(platform::TouchEvent::TOUCH_BEGIN, id, id * 10.0, id * 20.0));
  gx::GxG::touches->update();
  gx::GxG::touches->update();
}

}  // namespace

static void BM_TouchMoveThroughTheStage5Down(benchmark::State& state) {
  Setup s;
  fiveFingersDown(s);
  auto move = touchEvent(platform::TouchEvent::TOUCH_MOVE, 3);
  s.stage->dispatchEvent(move);  // warm the dispatcher
  uint64_t allocs = 0;
  double x = 0;
  for (auto _ : state) {
    move->stageX = x;
    move->stageY = x * 0.5;
    x = x > 1000 ? 0 : x + 1.5;
    gxtest::AllocationScope scope;
    s.stage->dispatchEvent(move);
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(gx::GxG::touches->getByID(3)->screenX);
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_TouchMoveThroughTheStage5Down)->Unit(benchmark::kNanosecond);

static void BM_TouchManagerUpdate5Down(benchmark::State& state) {
  Setup s;
  fiveFingersDown(s);
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    gx::GxG::touches->update();
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(gx::GxG::touches->getFirst()->get_pressed());
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_TouchManagerUpdate5Down)->Unit(benchmark::kNanosecond);

// One tap beside five held fingers: begin, the steps to retirement, end. The
// swipe and its end point are the only allocations.
static void BM_TouchTapBeside5Down(benchmark::State& state) {
  Setup s;
  fiveFingersDown(s);
  auto begin = touchEvent(platform::TouchEvent::TOUCH_BEGIN, 0, 40, 40);
  auto end = touchEvent(platform::TouchEvent::TOUCH_END, 0, 40, 40);
  gx::GxG::swipes.reserve(1);
  int32_t id = 100;
  uint64_t allocs = 0;
  for (auto _ : state) {
    begin->touchPointID = end->touchPointID = ++id;
    gxtest::AllocationScope scope;
    s.stage->dispatchEvent(begin);
    gx::GxG::touches->update();
    s.stage->dispatchEvent(end);
    for (int i = 0; i < 3; ++i) gx::GxG::touches->update();
    gx::GxG::swipes.clear();
    allocs += scope.count();
  }
  state.counters["allocs/tap"] = benchmark::Counter(double(allocs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TouchTapBeside5Down)->Unit(benchmark::kNanosecond);

static void BM_GamepadManagerUpdate4Pads(benchmark::State& state) {
  Setup s;
  auto* os = s.app->headless();
  for (int i = 0; i < 4; ++i) os->addController("XInput Controller");
  s.app->runFrame();  // the kit lists them
  auto manager = rt::New<gx::GxGamepadManager>();
  auto* list = platform::GameInput::kit().get();
  double t = 0;
  // Sticks sweep across their thresholds and back; the A buttons toggle.
  auto sweep = [&] {
    t += 0.05;
    const double v = t - 2.0 * double(int32_t(t / 2.0)) - 1.0;
    for (int32_t d = 0; d < 4; ++d) {
      auto* device = list->getDeviceAt(d).get();
      for (int32_t axis = 0; axis < 4; ++axis) device->getControlAt(axis)->value = axis % 2 ? -v : v;
      device->getControlAt(6)->value = v > 0 ? 1 : 0;
    }
  };
  // A pad makes the input of a button (the sticks' digital directions among
  // them) the first time it is read: one whole sweep makes them all, so the
  // count below is the steady state.
  for (int i = 0; i < 40; ++i) sweep(), manager->update();
  uint64_t allocs = 0;
  for (auto _ : state) {
    sweep();
    gxtest::AllocationScope scope;
    manager->update();
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(manager->anyPressed(gx::GxGamepadInputID::A));
  state.counters["allocs"] = double(allocs);
  manager->destroy();
}
BENCHMARK(BM_GamepadManagerUpdate4Pads)->Unit(benchmark::kNanosecond);
// One getRawID and one getID per input id (-2 to 42) on each model's mapping
// (the Wii ones with each attachment); the time is per pair of calls.
static void BM_MappingGetRawIDAndGetIDEveryModel(benchmark::State& state) {
  Setup s;
  using M = gx::GxGamepadModel;
  using A = gx::GxGamepadAttachment;
  std::vector<rt::Ref<gx::GxGamepadMapping>> mappings;
  auto pad = rt::New<gx::GxGamepad>(0, nullptr);
  for (M model : {M::LOGITECH, M::OUYA, M::PS4, M::PSVITA, M::XINPUT, M::MFI, M::SWITCH_PRO, M::SWITCH_JOYCON_LEFT,
                  M::SWITCH_JOYCON_RIGHT, M::WII_REMOTE, M::MAYFLASH_WII_REMOTE})
    for (A a : {A::NONE, A::WII_NUNCHUCK, A::WII_CLASSIC_CONTROLLER}) {
      pad->set_attachment(a);
      mappings.push_back(pad->createMappingForModel(model));
    }
  uint64_t allocs = 0;
  int64_t calls = 0;
  int32_t sum = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    for (const auto& m : mappings)
      for (int32_t id = -2; id <= 42; ++id) sum += m->getID(m->getRawID(id));
    allocs += scope.count();
    calls += int64_t(mappings.size()) * 45;
  }
  benchmark::DoNotOptimize(sum);
  state.counters["allocs"] = double(allocs);
  state.counters["ns_per_pair"] = benchmark::Counter(double(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MappingGetRawIDAndGetIDEveryModel)->Unit(benchmark::kMicrosecond);

static void BM_PressedDpadUpThroughWiiClassic(benchmark::State& state) {
  Setup s;
  auto pad = rt::New<gx::GxGamepad>(0, nullptr, gx::GxGamepadModel::WII_REMOTE,
                                    gx::GxGamepadAttachment::WII_CLASSIC_CONTROLLER);
  (void)pad->pressed->get_DPAD_UP();  // a first read outside the timing
  uint64_t allocs = 0;
  bool any = false;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    any ^= pad->pressed->get_DPAD_UP();
    allocs += scope.count();
  }
  benchmark::DoNotOptimize(any);
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_PressedDpadUpThroughWiiClassic)->Unit(benchmark::kNanosecond);
BENCHMARK_MAIN();
