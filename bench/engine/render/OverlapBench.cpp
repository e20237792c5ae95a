// GxG.overlap of one group of 1 000 objects of 8 to 32 pixels spread over
// the default world bounds of a 1280 x 720 game, once per simulated frame
// at 120 Hz with every object moving (bouncing off the bounds). Counters:
// pairs reported to the notify callback per test, candidate pairs the tree
// compares per test (each node's list, each object against the ones after
// it), and heap allocations per test once the free lists are warm.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxQuadTree.h"
#include "engine/util/Boot.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"

namespace {

constexpr int kObjects = 1000;
constexpr double kStep = 1.0 / 120;

struct World {
  rt::Ref<gx::GxGroup> group;
  std::vector<rt::Ref<gx::GxObject>> objects;
  int64_t reported = 0;
  rt::Value notify;
  uint32_t seed = 12345;

  double next(double low, double high) {
    seed = seed * 1664525u + 1013904223u;
    return low + (high - low) * (seed >> 8) / double(1u << 24);
  }

  World() {
    gx::bootBase();
    gx::bootGraphics();
    gx::bootCore();
    gx::bootFacade();
    gx::bootRender();
    gx::GxG::worldBounds->set(-10, -10, 1300, 740);
    gx::GxG::worldDivisions = 6;
    group = rt::New<gx::GxGroup>();
    for (int i = 0; i < kObjects; ++i) {
      auto o = rt::New<gx::GxObject>(next(-10, 1250), next(-10, 690), next(8, 32), next(8, 32));
      o->velocity->set(next(-200, 200), next(-200, 200));
      group->add(o);
      objects.push_back(o);
    }
    notify = rt::Value(rt::fn([this](rt::Args) {
      ++reported;
      return rt::Value();
    }));
  }

  // One update step of motion, bouncing inside the bounds.
  void move() {
    const gx::GxRect& b = *gx::GxG::worldBounds;
    for (const auto& o : objects) {
      o->last->set(o->x, o->y);
      double nx = o->x + o->velocity->x * kStep, ny = o->y + o->velocity->y * kStep;
      if (nx < b.x || nx + o->width > b.x + b.width) o->velocity->set_x(-o->velocity->x);
      if (ny < b.y || ny + o->height > b.y + b.height) o->velocity->set_y(-o->velocity->y);
      o->setPosition(o->x + o->velocity->x * kStep, o->y + o->velocity->y * kStep);
    }
  }

  bool frame() {
    move();
    return gx::GxG::overlap(rt::Value(group), rt::Value(), notify);
  }

  // The candidate pairs of one loaded tree, read by name (outside the timing).
  static int64_t candidates(const rt::Value& tree) {
    if (tree.isNull()) return 0;
    int64_t k = 0;
    for (rt::Value n = rt::field(tree, "_headA"); !n.isNull(); n = rt::field(n, "next"))
      if (!rt::field(n, "object").isNull()) ++k;
    int64_t sum = k * (k - 1) / 2;
    for (const char* q : {"_northWestTree", "_northEastTree", "_southEastTree", "_southWestTree"})
      sum += candidates(rt::field(tree, q));
    return sum;
  }
  int64_t candidatesNow() {
    const gx::GxRect& b = *gx::GxG::worldBounds;
    auto root = gx::GxQuadTree::recycle(b.x, b.y, b.width, b.height);
    root->load(group);
    int64_t sum = candidates(rt::Value(root));
    root->destroy();
    return sum;
  }
};

void BM_Overlap1000MovingObjects(benchmark::State& state) {
  World world;
  // Warm-up: the free lists grow to the largest tree these frames need.
  for (int i = 0; i < 600; ++i) world.frame();
  world.reported = 0;
  uint64_t allocations = 0;
  int64_t candidates = 0;
  for (auto _ : state) {
    state.PauseTiming();
    world.move();
    candidates += world.candidatesNow();
    state.ResumeTiming();
    gxtest::AllocationScope scope;
    benchmark::DoNotOptimize(gx::GxG::overlap(rt::Value(world.group), rt::Value(), world.notify));
    allocations += scope.count();
  }
  const double n = double(state.iterations());
  state.counters["pairsReportedPerTest"] = double(world.reported) / n;
  state.counters["candidatePairsPerTest"] = double(candidates) / n;
  state.counters["allocsPerTest"] = double(allocations) / n;
  state.counters["trees"] = double(gx::GxQuadTree::_NUM_CACHED_QUAD_TREES);
}
BENCHMARK(BM_Overlap1000MovingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
