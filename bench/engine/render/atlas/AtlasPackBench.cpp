// Packing 500 seeded random images of 1 to 64 pixels a side through the
// queue into an atlas with a 2048 maximum: time per pack and per image, and
// the fill ratio (packed image area over root area); perImage is seconds.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/atlas/GxAtlas.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/geom/Boot.h"

namespace {

constexpr int kImages = 500;

void boot() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::bootGeom();
  platform::bootBitmap();
  gx::bootBase();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
}

void packQueue(benchmark::State& state) {
  boot();
  std::mt19937 random(24);
  std::uniform_int_distribution<int32_t> side(1, 64);
  std::vector<rt::Ref<platform::BitmapData>> images;
  double imageArea = 0;
  for (int i = 0; i < kImages; ++i) {
    const int32_t w = side(random), h = side(random);
    images.push_back(rt::New<platform::BitmapData>(w, h, true, int32_t(0xFF000000u | uint32_t(i))));
    imageArea += double(w) * h;
  }
  double fill = 0;
  int64_t packed = 0;
  for (auto _ : state) {
    auto atlas = rt::New<gx::GxAtlas>("bench", false, 1, false, nullptr, gx::GxPoint::get(2048, 2048));
    atlas->createQueue();
    for (int i = 0; i < kImages; ++i) atlas->addToQueue(rt::Value(images[size_t(i)]), "image" + std::to_string(i));
    atlas->generateFromQueue();
    packed = int64_t(atlas->nodes->size());
    fill = imageArea / (double(atlas->get_width()) * atlas->get_height());
    atlas->destroy();
  }
  state.counters["fill"] = fill;
  state.counters["packed"] = double(packed);
  state.counters["perImage"] =
      benchmark::Counter(double(kImages) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(packQueue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
