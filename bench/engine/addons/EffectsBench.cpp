// The tile transition, the wave and the skewed sprite at work:
// - one update and draw of the title's 1 792-tile grid into a 1280 x 720
//   camera, with the draw calls of its render (one batch expected);
// - one wave apply on a 256 x 256 picture;
// - one skewed, turned sprite draw, with its heap allocations.
#include <benchmark/benchmark.h>

#include "engine/addons/Boot.h"
#include "engine/addons/display/GxSkewedSprite.h"
#include "engine/addons/effects/GxWaveEffect.h"
#include "engine/addons/transition/TransitionPhase.h"
#include "engine/addons/transition/TransitionTiles.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxDrawBaseItem.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/BitmapData.h"
#include "testing/AllocCounter.h"

namespace {

void boot() {
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootGraphics();
  gx::bootRender();
  gx::bootAddons();
  gx::resetFacade();
  gx::resetGraphics();
  gx::resetRender();
}

void shutDown() {
  gx::resetRender();
  gx::resetGraphics();
  gx::resetFacade();
}

rt::Ref<rt::Array> only(const rt::Ref<gx::GxCamera>& camera) {
  auto list = rt::newArray();
  list->items.emplace_back(camera);
  return list;
}

void BM_TitleTileGridStep(benchmark::State& state) {
  boot();
  {
    auto camera = rt::New<gx::GxCamera>(0, 0, 1280, 720, 1.0);
    auto data = rt::New<gx::TransitionData>(std::string("tiles"), gx::GxColor(gx::GxColor::BLACK), 1.0,
                                            rt::New<gx::GxPoint>(0.0, -1.0), nullptr,
                                            rt::New<gx::GxRect>(-200.0, -200.0, 1.4 * 1280, 1.4 * 720));
    auto fx = rt::New<gx::TransitionTiles>(data);
    fx->set_cameras(only(camera));
    fx->setStatus(gx::TransitionPhase::CLEAR);
    fx->start(gx::TransitionPhase::COVER);
    int64_t calls = 0;
    for (auto _ : state) {
      fx->update(1.0 / 120);
      fx->draw();
      const int32_t before = gx::GxDrawBaseItem::drawCalls;
      camera->render();
      calls += gx::GxDrawBaseItem::drawCalls - before;
      camera->clearDrawStack();
    }
    state.counters["drawCallsPerStep"] = double(calls) / double(state.iterations());
    fx->destroy();
    camera->destroy();
  }
  shutDown();
}
BENCHMARK(BM_TitleTileGridStep)->Unit(benchmark::kMicrosecond);

void BM_WaveApply256(benchmark::State& state) {
  boot();
  {
    auto wave = rt::New<gx::GxWaveEffect>();
    auto source = rt::New<platform::BitmapData>(256, 256, true, int32_t(0xFF3366CCu));
    for (auto _ : state) {
      auto out = wave->apply(source->clone());
      benchmark::DoNotOptimize(out.get());
      out->dispose();
      wave->update(1.0 / 120);
    }
    wave->destroy();
  }
  shutDown();
}
BENCHMARK(BM_WaveApply256)->Unit(benchmark::kMicrosecond);

void BM_SkewedSpriteDraw(benchmark::State& state) {
  boot();
  {
    auto camera = rt::New<gx::GxCamera>(0, 0, 640, 480, 1.0);
    auto s = rt::New<gx::GxSkewedSprite>(100.0, 80.0);
    s->makeGraphic(32, 32);
    s->set_cameras(only(camera));
    s->skew->set(20, 10);
    s->set_angle(30);
    // The camera's pooled draw item grows its vertex arrays while the first
    // 256 quads arrive and keeps them after a clear: fill it once, so the
    // count below is the steady state.
    for (int i = 0; i < 256; ++i) s->draw();
    camera->clearDrawStack();
    uint64_t allocations = 0;
    int64_t n = 0;
    for (auto _ : state) {
      gxtest::AllocationScope scope;
      s->draw();
      allocations += scope.count();
      if (++n % 256 == 0) camera->clearDrawStack();
    }
    state.counters["allocsPerDraw"] = double(allocations) / double(state.iterations());
    s->destroy();
    camera->destroy();
  }
  shutDown();
}
BENCHMARK(BM_SkewedSpriteDraw)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
