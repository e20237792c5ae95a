// findPath on a 512 x 512 open map (corner to corner) and on a serpentine
// maze of 256 corridors of 511 cells (one path of about 131 000 steps), with
// the default diagonal policy and simplification. Counter: points per path.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/GxBaseTilemap.h"
#include "engine/util/Boot.h"

namespace {

constexpr int32_t kSize = 512;

// One-pixel tiles; 0 open, 1 solid. Only what path finding reaches.
class BenchTilemap : public gx::GxBaseTilemap {
  GX_CLASS(BenchTilemap, gx::GxBaseTilemap)
 public:
  void cacheGraphics(int32_t, int32_t, const rt::Value&) override {}
  void initTileObjects() override {
    _tileObjects.clear();
    for (int32_t solid : {NONE, ANY}) {
      auto tile = rt::New<gx::GxObject>();
      tile->allowCollisions = solid;
      _tileObjects.push_back(tile);
    }
  }
  void updateMap() override {}
  void computeDimensions() override {}
  int32_t getTileIndexByCoords(const rt::Ref<gx::GxPoint>& p) override {
    return int32_t(p->y) * widthInTiles + int32_t(p->x);
  }
  rt::Ref<gx::GxPoint> getTileCoordsByIndex(int32_t index, bool) override {
    return gx::GxPoint::get(index % widthInTiles + 0.5, index / widthInTiles + 0.5);
  }
};

rt::Ref<BenchTilemap> makeMap(bool maze) {
  gx::bootBase();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  std::vector<int32_t> cells(size_t(kSize) * kSize, 0);
  // Odd rows are walls with one gap, at alternate ends.
  if (maze)
    for (int32_t row = 1; row < kSize; row += 2)
      for (int32_t column = 0; column < kSize; ++column)
        cells[size_t(row) * kSize + size_t(column)] = column == ((row / 2) % 2 == 0 ? kSize - 1 : 0) ? 0 : 1;
  auto map = rt::New<BenchTilemap>();
  map->loadMapFromArray(cells, kSize, kSize, rt::Value());
  return map;
}

void runFindPath(benchmark::State& state, bool maze) {
  auto map = makeMap(maze);
  size_t points = 0;
  for (auto _ : state) {
    auto path = map->findPath(gx::GxPoint::get(0.5, 0.5), gx::GxPoint::get(kSize - 0.5, kSize - 1.5));
    if (!path) state.SkipWithError("no path");
    points = path ? path->size() : 0;
    benchmark::DoNotOptimize(path);
  }
  state.counters["points"] = double(points);
}

void BM_FindPathOpen(benchmark::State& state) { runFindPath(state, false); }
void BM_FindPathMaze(benchmark::State& state) { runFindPath(state, true); }

}  // namespace

GX_DEFINE_CLASS(BenchTilemap, "bench.BenchTilemap") {}

BENCHMARK(BM_FindPathOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindPathMaze)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
