// 1 000 progress bars whose values change every frame: the time of one
// frame of value changes, heap allocations per frame and graphics added to
// the cache per frame (a value change only clips a frame: no bitmap is
// drawn or made). A button's update with the mouse over it and a finite
// maxInputMovement: allocations per update.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/input/Boot.h"
#include "engine/input/GxMouse.h"
#include "engine/render/Boot.h"
#include "engine/render/GxCamera.h"
#include "engine/ui/Boot.h"
#include "engine/ui/GxBar.h"
#include "engine/ui/GxTypedButton.h"
#include "engine/util/Boot.h"
#include "testing/AllocCounter.h"

namespace {

constexpr int kBars = 1000;

void boot() {
  gx::bootBase();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::bootInput();
  gx::bootUi();
  gx::GxG::renderTile = true;
  gx::GxG::renderBlit = false;
  if (!gx::GxG::camera) {
    gx::GxG::camera = rt::New<gx::GxCamera>(0, 0, 1280, 720, 1.0);
    gx::GxCamera::_defaultCameras->items = {rt::Value(gx::GxG::camera)};
  }
}

void BM_ThousandBarsChangingValue(benchmark::State& state) {
  boot();
  std::vector<rt::Ref<gx::GxBar>> bars;
  for (int i = 0; i < kBars; ++i)
    bars.push_back(rt::New<gx::GxBar>(0, i, gx::GxBarFillDirection(i % 8), 200, 10));
  const size_t cached = gx::BitmapFrontEnd::instance()->size();
  uint64_t allocations = 0, frames = 0;
  double v = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    v = v >= 100 ? 0 : v + 0.7;
    for (int i = 0; i < kBars; ++i) bars[size_t(i)]->set_value(v + i % 7);
    allocations += scope.count();
    ++frames;
  }
  state.counters["allocsPerFrame"] = double(allocations) / double(frames);
  state.counters["graphicsAddedPerFrame"] =
      double(gx::BitmapFrontEnd::instance()->size() - cached) / double(frames);
  for (auto& b : bars) b->destroy();
}
BENCHMARK(BM_ThousandBarsChangingValue)->Unit(benchmark::kMicrosecond);

void BM_ButtonUpdateUnderThePointer(benchmark::State& state) {
  boot();
  if (!gx::GxG::mouse) gx::GxG::mouse = rt::New<gx::GxMouse>();
  auto button = rt::New<gx::GxTypedButton>(0, 0);
  button->maxInputMovement = 50;
  button->update(1.0 / 60);  // the first update starts the animation
  uint64_t allocations = 0, updates = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    button->update(1.0 / 60);
    allocations += scope.count();
    ++updates;
  }
  state.counters["allocsPerUpdate"] = double(allocations) / double(updates);
  state.counters["status"] = button->status;
  button->destroy();
}
BENCHMARK(BM_ButtonUpdateUnderThePointer)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
