// The tween manager's per-step cost: number tweens that do not finish (no
// allocation allowed), and two-field property tweens written by name.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/render/Boot.h"
#include "engine/tweens/Boot.h"
#include "engine/tweens/GxTweenManager.h"
#include "engine/tweens/NumTween.h"
#include "engine/tweens/VarTween.h"
#include "engine/util/Boot.h"
#include "runtime/Record.h"
#include "testing/AllocCounter.h"

namespace {

class SpriteLike : public gx::GxBasic {
  GX_CLASS(SpriteLike, gx::GxBasic)
 public:
  double x = 0, y = 0;
  // Registered as the field's setter below, so it returns the stored value and a write by name has
  // a typed method to go through.
  double set_x(double v) { return x = v; }
  double set_y(double v) { return y = v; }
};

void boot() {
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::bootTweens();
}

// In seconds. A tween of 1e9 seconds would need 1.2e11 of these steps to finish, so each measured
// update does the same kind of work.
constexpr double kStep = 1.0 / 120;

// Times the manager's update (heap allocations counted per update, time per
// tween), then empties the manager.
void measureUpdates(benchmark::State& state, gx::GxTweenManager& manager, int tweens) {
  uint64_t allocs = 0;
  for (auto _ : state) {
    // A fresh scope per pass keeps the count to this one update. It is read before the scope
    // closes, and the sum is divided by the iterations after the loop.
    gxtest::AllocationScope scope;
    manager.update(kStep);
    allocs += scope.count();
  }
  state.counters["allocs/update"] = double(allocs) / double(state.iterations());
  // kIsRate divides by the elapsed time and kInvert turns the result over, which leaves seconds
  // per tween. For 100 iterations over 10000 tweens in 0.01 s, 1e6 / 0.01 = 1e8, inverted to 1e-8
  // s, or 10 ns.
  state.counters["ns/tween"] = benchmark::Counter(double(state.iterations()) * tweens,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  manager.clear();
  manager.destroy();
}

}  // namespace

// The names given here must match the keys of the values record in the property benchmark, because
// the tween finds its targets by name.
GX_DEFINE_CLASS(SpriteLike, "bench.tweens.SpriteLike") {
  c.field("x", &SpriteLike::x, &SpriteLike::set_x).field("y", &SpriteLike::y, &SpriteLike::set_y);
}

static void BM_ManagerUpdate10000NumTweens(benchmark::State& state) {
  boot();
  auto manager = rt::New<gx::GxTweenManager>();
  for (int i = 0; i < 10000; ++i) manager->num(0, 1, 1e9);  // never finishes here
  measureUpdates(state, *manager, 10000);
}
BENCHMARK(BM_ManagerUpdate10000NumTweens)->Unit(benchmark::kMicrosecond);

static void BM_PropertyTweenTwoFields1000(benchmark::State& state) {
  boot();
  auto manager = rt::New<gx::GxTweenManager>();
  std::vector<rt::Ref<SpriteLike>> sprites;
  for (int i = 0; i < 1000; ++i) {
    sprites.push_back(rt::New<SpriteLike>());
    auto values = rt::newRecord();
    values->set("x", rt::Value(100.0 + i));
    values->set("y", rt::Value(50.0));
    manager->tween(rt::Value(sprites.back()), rt::Value(values), 1e9);
  }
  // Done ahead of the timed loop, so the one-off set-up of 1000 tweens stays out of allocs/update.
  manager->update(kStep);  // captures the start values
  // Counts tweens, not fields: the ns/tween figure here covers writing both x and y.
  measureUpdates(state, *manager, 1000);
}
BENCHMARK(BM_PropertyTweenTwoFields1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
