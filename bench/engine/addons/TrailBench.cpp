// One update of a full trail that records on every update (delay 1): the
// target moves, turns and animates, and every copy is moved, turned, scaled
// and re-framed. Counters: points taken from the point pool and heap
// allocations per recording, after the histories have filled.
#include <benchmark/benchmark.h>

#include "engine/addons/Boot.h"
#include "engine/addons/effects/GxTrail.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/GxAnimationController.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/BitmapData.h"
#include "testing/AllocCounter.h"

namespace {

using gx::GxPoint;
using gx::GxSprite;
using gx::GxTrail;

rt::Ref<GxSprite> animatedTarget() {
  auto s = rt::New<GxSprite>(100, 100);
  s->loadGraphic(rt::Value(rt::New<platform::BitmapData>(64, 16, true, int32_t(0xFF3366CCu))), true, 16, 16);
  auto frames = rt::New<rt::Array>();
  for (int i = 0; i < 4; ++i) frames->items.emplace_back(i);
  s->animation->add("run", frames, 24, true);
  s->animation->play(std::string("run"));
  return s;
}

void BM_FullTrailRecording(benchmark::State& state) {
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootGraphics();
  gx::bootRender();
  gx::bootAddons();
  gx::resetFacade();
  gx::resetGraphics();
  gx::resetRender();
  {
    auto target = animatedTarget();
    auto trail = rt::New<GxTrail>(target, rt::Value(), int32_t(state.range(0)), 1, 0.4, 0.03);
    const double step = 1.0 / 120;
    int64_t n = 0;
    auto move = [&] {
      ++n;
      target->set_x(100 + double(n % 200));
      target->set_angle(double(n % 360));
      target->set_flipX(n % 50 < 25);
      target->update(step);
    };
    // Fill every history (and let the vectors reach their capacity).
    for (int i = 0; i < 4 * state.range(0); ++i) {
      move();
      trail->update(step);
    }
    uint64_t allocations = 0;
    int64_t taken = 0;
    for (auto _ : state) {
      move();
      const int32_t pooled = GxPoint::_pool->get_length();
      gxtest::AllocationScope scope;
      trail->update(step);
      allocations += scope.count();
      taken += pooled - GxPoint::_pool->get_length();
    }
    const double iterations = double(state.iterations());
    state.counters["pointsTakenPerRecording"] = double(taken) / iterations;
    state.counters["allocsPerRecording"] = double(allocations) / iterations;
    trail->destroy();
    target->destroy();
  }
  gx::resetRender();
  gx::resetGraphics();
  gx::resetFacade();
}
BENCHMARK(BM_FullTrailRecording)->Arg(4)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
