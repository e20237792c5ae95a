// A frame-like loop over warmed pools: points and rectangles taken, combined
// and given back, as cameras, sprites and collision do every frame. After
// warm-up the loop must not touch the heap.
#include <benchmark/benchmark.h>

#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/util/Boot.h"
#include "testing/AllocCounter.h"

using gx::GxPoint;
using gx::GxRect;
using rt::Ref;

namespace {

double frame(double t) {
  Ref<GxPoint> p = GxPoint::get(t, 2);
  p->addPoint(GxPoint::weak(1, 1));
  p->rotate(GxPoint::weak(0, 0), 30);
  Ref<GxRect> a = GxRect::get(p->x, p->y, 10, 10);
  bool hit = a->overlaps(GxRect::weak(5, 5, 10, 10));
  Ref<GxRect> common = a->intersection(GxRect::weak(5, 5, 10, 10));
  double result = common->width + (hit ? 1 : 0);
  common->put();
  a->put();
  p->put();
  return result;
}

}  // namespace

static void BM_PoolFrame(benchmark::State& state) {
  gx::bootBase();
  for (int i = 0; i < 16; ++i) benchmark::DoNotOptimize(frame(i));  // warm the pools
  uint64_t allocs = gxtest::allocationCount();
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(frame(t));
    t += 0.001;
  }
  double made = double(gxtest::allocationCount() - allocs);
  state.counters["allocs/iter"] = made / double(state.iterations());
  state.counters["allocs"] = made;
}
BENCHMARK(BM_PoolFrame)->Iterations(1000000);

// One pooled point taken and given back: the unit cost inside the frame above.
static void BM_PointGetPut(benchmark::State& state) {
  gx::bootBase();
  GxPoint::get()->put();
  uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) {
    Ref<GxPoint> p = GxPoint::get(1, 2);
    benchmark::DoNotOptimize(p->x);
    p->put();
  }
  double made = double(gxtest::allocationCount() - allocs);
  state.counters["allocs"] = made;
}
BENCHMARK(BM_PointGetPut)->Iterations(1000000);

BENCHMARK_MAIN();
