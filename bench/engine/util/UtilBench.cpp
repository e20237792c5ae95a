// Per-frame utility paths that must not allocate: pool get/put pairs on a
// warmed pool, and a two-argument signal dispatch.
#include <benchmark/benchmark.h>

#include "engine/util/Boot.h"
#include "engine/util/GxPool.h"
#include "engine/util/GxSignal.h"
#include "testing/AllocCounter.h"

namespace {

class Pooled : public rt::Object, public gx::IGxDestroyable {
  GX_CLASS(Pooled, rt::Object)
 public:
  double x = 0, y = 0;
  void construct() {}
  // Clears the fields only, so the object can still be used afterwards.
  void destroy() override { x = y = 0; }
};

}  // namespace

GX_DEFINE_CLASS(Pooled, "bench.Pooled") { c.field("x", &Pooled::x).field("y", &Pooled::y); }

static void BM_PoolGetPutUnsafe(benchmark::State& state) {
  gx::bootBase();
  auto pool = gx::GxPool<Pooled>::create();
  // The loop holds one object at a time, so four spares are more than it needs, and filling the
  // pool here keeps that cost out of the count.
  pool->preAllocate(4);
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    for (int i = 0; i < 1000; ++i) {
      rt::Ref<Pooled> p = pool->get();
      p->x = i;
      pool->putUnsafe(p);
    }
    allocs += scope.count();
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  // A total for the whole run, not a figure per pair, so even a single allocation shows.
  state.counters["allocs"] = double(allocs);
  // Seconds per pair: 10^4 iterations of 1000 pairs taking 0.5 s give 0.5 / 10^7 = 5e-8 s, or 50
  // ns.
  state.counters["ns/pair"] =
      benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 10^7 pairs: 10^4 iterations of 1000.
BENCHMARK(BM_PoolGetPutUnsafe)->Iterations(10000)->Unit(benchmark::kMillisecond);

static void BM_Dispatch2To10Listeners(benchmark::State& state) {
  gx::bootBase();
  auto signal = rt::New<gx::GxSignal2>();
  double sum = 0;
  for (int i = 0; i < 10; ++i) {
    // Each listener holds sum by reference, so the signal must not be dispatched once this
    // function has returned. The first dispatch passes 1 and 0.5, and the ten listeners together
    // add 15.
    signal->add(rt::fn([&sum](rt::Args a) {
      sum += rt::arg(a, 0).asNumber() + rt::arg(a, 1).asNumber();
      return rt::Value();
    }));
  }
  uint64_t allocs = 0;
  int32_t n = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    signal->dispatch2(rt::Value(++n), rt::Value(0.5));
    allocs += scope.count();
  }
  // Makes the sum observable, so the compiler cannot drop the listeners' additions.
  benchmark::DoNotOptimize(sum);
  state.counters["allocs"] = double(allocs);
  signal->destroy();
}
BENCHMARK(BM_Dispatch2To10Listeners);

BENCHMARK_MAIN();
