// Per-frame engine core paths that must not allocate: a group's update and
// draw pass, the timer manager's pass with no completion, and a stable sort
// of a group by y (scratch buffer warm).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "testing/AllocCounter.h"

namespace {

class Thing : public gx::GxBasic {
  GX_CLASS(Thing, gx::GxBasic)
 public:
  double y = 0;
  int64_t updates = 0, draws = 0;
  void update(double) override { ++updates; }
  void draw() override { ++draws; }
};

void boot() {
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
}

int32_t byY(int32_t order, const Thing* a, const Thing* b) { return gx::GxSort::byY(order, a, b); }

}  // namespace

GX_DEFINE_CLASS(Thing, "bench.Thing") {}

static void BM_GroupUpdateDraw10000(benchmark::State& state) {
  boot();
  auto group = rt::New<gx::GxTypedGroup<Thing>>();
  for (int i = 0; i < 10000; ++i) group->add(rt::New<Thing>());
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    group->update(1.0 / 120);
    group->draw();
    allocs += scope.count();
  }
  state.counters["allocs"] = double(allocs);
  state.counters["ns/member"] = benchmark::Counter(double(state.iterations()) * 10000,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  group->destroy();
}
BENCHMARK(BM_GroupUpdateDraw10000)->Unit(benchmark::kMicrosecond);

static void BM_TimerManagerUpdate1000(benchmark::State& state) {
  boot();
  auto manager = rt::New<gx::GxTimerManager>();
  std::vector<rt::Ref<gx::GxTimer>> timers;
  for (int i = 0; i < 1000; ++i) {
    timers.push_back(rt::New<gx::GxTimer>(manager));
    timers.back()->start(1e9, nullptr, 0);  // never completes here
  }
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    manager->update(1.0 / 120);
    allocs += scope.count();
  }
  state.counters["allocs"] = double(allocs);
  state.counters["ns/timer"] = benchmark::Counter(double(state.iterations()) * 1000,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  manager->destroy();
}
BENCHMARK(BM_TimerManagerUpdate1000)->Unit(benchmark::kMicrosecond);

// Each pass gives the members new y values in a shuffled order, then sorts.
static void BM_SortByY1000(benchmark::State& state) {
  boot();
  auto group = rt::New<gx::GxTypedGroup<Thing>>();
  std::vector<Thing*> things;
  for (int i = 0; i < 1000; ++i) {
    auto t = rt::New<Thing>();
    things.push_back(t.get());
    group->add(t);
  }
  std::vector<std::vector<double>> orders(8, std::vector<double>(1000));
  std::mt19937 rng(7);
  for (auto& o : orders) {
    for (int i = 0; i < 1000; ++i) o[size_t(i)] = i / 3;  // runs of equal keys: stability matters
    std::shuffle(o.begin(), o.end(), rng);
  }
  group->sortWith(byY);  // the first sort grows the scratch buffer
  uint64_t allocs = 0;
  size_t pass = 0;
  for (auto _ : state) {
    const auto& ys = orders[pass++ % orders.size()];
    for (size_t i = 0; i < things.size(); ++i) things[i]->y = ys[i];
    gxtest::AllocationScope scope;
    group->sortWith(byY);
    allocs += scope.count();
  }
  state.counters["allocs"] = double(allocs);
  group->destroy();
}
BENCHMARK(BM_SortByY1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
