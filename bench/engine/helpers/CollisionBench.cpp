// The pixel-exact test of two 256 x 256 sprites over each other that never
// hits (one fully transparent, so every pixel is scanned): unrotated, and
// with one sprite rotated once the bitmap pool is warm. Counter: heap
// allocations per call.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/helpers/Boot.h"
#include "engine/helpers/GxCollision.h"
#include "engine/render/Boot.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "engine/util/Boot.h"
#include "testing/AllocCounter.h"

namespace {

using gx::GxCollision;
using gx::GxSprite;

rt::Ref<GxSprite> square(uint32_t argb) {
  auto s = rt::New<GxSprite>(0, 0);
  s->makeGraphic(256, 256, gx::GxColor(int32_t(argb)), true);
  return s;
}

void BM_PixelPerfectCheck(benchmark::State& state) {
  const bool rotated = state.range(0) != 0;
  gx::bootBase();
  gx::bootCore();
  gx::bootFacade();
  gx::bootGraphics();
  gx::bootRender();
  gx::bootHelpers();
  gx::resetFacade();
  gx::resetGraphics();
  gx::resetRender();
  gx::resetHelpers();
  gx::GxG::renderTile = true;
  {
    auto camera = rt::New<gx::GxCamera>(0, 0, 640, 360, 1.0);
    gx::GxG::camera = camera;
    auto contact = square(0xFFFFFFFFu);
    auto target = square(0x00FFFFFFu);
    if (rotated) contact->set_angle(30);
    // Warm the scan buffers and the bitmap pool.
    bool hit = GxCollision::pixelPerfectCheck(contact, target);
    uint64_t allocations = 0;
    for (auto _ : state) {
      gxtest::AllocationScope scope;
      hit = GxCollision::pixelPerfectCheck(contact, target);
      allocations += scope.count();
      benchmark::DoNotOptimize(hit);
    }
    if (hit) state.SkipWithError("the pair should never hit");
    state.counters["allocsPerCall"] = double(allocations) / double(state.iterations());
    contact->destroy();
    target->destroy();
    camera->destroy();
    gx::GxG::camera = nullptr;
  }
  gx::resetHelpers();
  gx::resetRender();
  gx::resetGraphics();
  gx::resetFacade();
}

BENCHMARK(BM_PixelPerfectCheck)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
