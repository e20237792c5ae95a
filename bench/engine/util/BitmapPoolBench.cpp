// The bitmap pool's purpose: a scratch bitmap taken and given back every
// frame costs no heap allocation.
#include <benchmark/benchmark.h>

#include "engine/util/Boot.h"
#include "engine/util/GxBitmapDataPool.h"
#include "testing/AllocCounter.h"

namespace {

void BM_PoolGetPutReused(benchmark::State& state) {
  gx::bootBase();
  using Pool = gx::GxBitmapDataPool;
  Pool::put(rt::New<platform::BitmapData>(64, 64, true, 0));
  Pool::put(Pool::get(64, 64, true, 0));  // warm: one spare node exists now
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    auto b = Pool::get(48, 48, true, 0);
    benchmark::DoNotOptimize(b.get());
    Pool::put(b);
    allocs += scope.count();
  }
  state.counters["allocs"] = double(allocs);
  gx::resetBase();
}
BENCHMARK(BM_PoolGetPutReused);

}  // namespace

BENCHMARK_MAIN();
