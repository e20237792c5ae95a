// By-name reads and writes of a numeric field, as tweens do every step.
#include <benchmark/benchmark.h>

#include "runtime/Runtime.h"
#include "testing/AllocCounter.h"

namespace {
class SpriteLike : public rt::Object {
  GX_CLASS(SpriteLike, rt::Object)
 public:
  double x = 0, y = 0, alpha = 1, angle = 0;
  double set_x(double v) { return x = v; }
  // Clamps to 0..1, so 1.5 is stored as 1 and -0.2 as 0, and returns the stored value, not the one
  // passed in.
  double set_alpha(double v) { return alpha = v < 0 ? 0 : (v > 1 ? 1 : v); }
};
}  // namespace

GX_DEFINE_CLASS(SpriteLike, "bench.SpriteLike") {
  // These strings are the names that the benchmarks look up, so renaming one here means changing
  // its callers as well.
  c.field("x", &SpriteLike::x, &SpriteLike::set_x)
      .field("y", &SpriteLike::y)
      .field("alpha", &SpriteLike::alpha, &SpriteLike::set_alpha)
      .field("angle", &SpriteLike::angle);
}

static void BM_GetProperty(benchmark::State& state) {
  rt::Value s(rt::New<SpriteLike>());
  // Read after the object is made, so its own allocation stays out of the figure.
  uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) benchmark::DoNotOptimize(rt::getProperty(s, "alpha"));
  state.counters["allocs/iter"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
}
BENCHMARK(BM_GetProperty);

static void BM_SetProperty(benchmark::State& state) {
  rt::Value s(rt::New<SpriteLike>());
  double v = 0;
  uint64_t allocs = gxtest::allocationCount();
  for (auto _ : state) {
    // Each write carries a new value, and steps of 0.25 are exact in binary.
    v += 0.25;
    benchmark::DoNotOptimize(rt::setProperty(s, "x", rt::Value(v)));
  }
  state.counters["allocs/iter"] = double(gxtest::allocationCount() - allocs) / double(state.iterations());
}
BENCHMARK(BM_SetProperty);

BENCHMARK_MAIN();
