// Regenerating a 100-character text sprite (plain and outlined), and a
// 100-member sprite group's update with its motion on and one alpha change
// per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/core/GxG.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/render/GxText.h"
#include "engine/render/GxTypedSpriteGroup.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/text/Boot.h"
#include "testing/AllocCounter.h"

namespace {

// The flag makes repeated calls do nothing. The framework may enter a benchmark function several
// times while it settles on an iteration count, and both kinds of benchmark here call this first.
void boot() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::bootGeom();
  platform::bootBitmap();
  platform::bootText();
  platform::registerBundledFonts();
  gx::bootBase();
  gx::bootGraphics();
  gx::bootCore();
  gx::bootFacade();
  gx::bootRender();
  gx::GxG::renderTile = true;
  gx::GxG::renderBlit = false;
}

// Two texts of 100 digits (the digits share one advance), so each
// regeneration keeps the size and redraws into the same bitmap.
void regenerate(benchmark::State& state, gx::GxTextBorderStyle style) {
  boot();
  std::string a, b;
  // The digits at one place always add up to 9, an odd number, so the two texts differ at every
  // character: 0 against 9, 4 against 5.
  for (int i = 0; i < 100; ++i) a += char('0' + i % 10), b += char('9' - i % 10);
  auto text = rt::New<gx::GxText>(0, 0, 0, a, 16);
  text->setBorderStyle(style, int32_t(0xFF000000u), 2, 1);
  (void)text->get_width();
  // Kept only to compare addresses; it is never dereferenced, so it may outlive the bitmap it
  // names.
  platform::BitmapData* bitmap = text->graphic->bitmap.get();
  bool flip = false;
  int64_t newBitmaps = 0;
  for (auto _ : state) {
    // The text starts as a, so the first pass sets b, and no pass sets the string already there.
    text->set_text((flip = !flip) ? b : a);
    benchmark::DoNotOptimize(text->get_width());
    // Moving the pointer along counts each replacement once; 0 at the end means no pass ended on a
    // different bitmap.
    if (text->graphic->bitmap.get() != bitmap) ++newBitmaps, bitmap = text->graphic->bitmap.get();
  }
  state.counters["newBitmaps"] = double(newBitmaps);
  text->destroy();
}

}  // namespace

static void BM_TextRegenPlain(benchmark::State& state) { regenerate(state, gx::GxTextBorderStyle::NONE); }
BENCHMARK(BM_TextRegenPlain)->Unit(benchmark::kMicrosecond);

static void BM_TextRegenOutline(benchmark::State& state) { regenerate(state, gx::GxTextBorderStyle::OUTLINE); }
BENCHMARK(BM_TextRegenOutline)->Unit(benchmark::kMicrosecond);

static void BM_SpriteGroupUpdate100(benchmark::State& state) {
  boot();
  auto group = rt::New<gx::GxTypedSpriteGroup>();
  for (int i = 0; i < 100; ++i) {
    auto s = rt::New<gx::GxSprite>(i, i);
    s->makeGraphic(4, 4, int32_t(0xFFFFFFFFu));
    group->add(s);
  }
  group->set_moves(true);
  group->velocity->set(30, 10);
  // Warm up: the pools and every lazily made helper.
  for (int i = 0; i < 4; ++i) group->update(1.0 / 120);
  uint64_t allocs = 0;
  bool half = false;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    group->update(1.0 / 120);
    // Alternates 0.5 and 1.0, so no frame sets the value of the frame before. The call lies inside
    // the scope, and its allocations count with the update's.
    group->set_alpha((half = !half) ? 0.5 : 1.0);
    allocs += scope.count();
  }
  state.counters["allocs"] = double(allocs);
  // The rate is members per second, and the inversion makes it seconds per member: 100 000
  // iterations in 0.1 s are 10 million members, giving 1e-8, or 10 ns.
  state.counters["ns/member"] = benchmark::Counter(double(state.iterations()) * 100,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  group->destroy();
}
BENCHMARK(BM_SpriteGroupUpdate100)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
