// Bitmap pixel operations: throughput of the copies, fills, colour
// transforms and transformed draws the engine runs every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/bitmap/BitmapData.h"

using platform::BitmapData;

namespace {

constexpr int32_t kSide = 1024;
// The first factor is widened so that the product is made in 64 bits: 1024 x 1024 x 4 = 4 194 304
// bytes for one pass over a bitmap.
constexpr int64_t kBytes = int64_t(kSide) * kSide * 4;

// Makes a square bitmap with varied colours and one alpha throughout. The mask may hold bits in
// the top byte only, or it would change the colours too.
rt::Ref<BitmapData> pattern(int32_t side, uint32_t alphaMask) {
  auto b = rt::New<BitmapData>(side, side, true, 0);
  uint32_t* p = b->mutablePixels();
  // The multiplication scatters the index over the colour bits, and the top byte is then replaced
  // by the mask. Pixel 1 with the mask 0x80000000 gives 0x9E3779B1, then 0x003779B1, then
  // 0x803779B1.
  for (int64_t i = 0; i < int64_t(side) * side; ++i) p[i] = (uint32_t(i * 2654435761u) & ~0xFF000000u) | alphaMask;
  return b;
}

void BM_CopyPixels(benchmark::State& state) {
  const bool merge = state.range(0) != 0;
  // Half-transparent source over an opaque destination: the common overlay.
  auto src = pattern(kSide, 0x80000000u);
  // The destination is not reset between iterations: source-over on an opaque pixel leaves it
  // opaque, so the merge run keeps measuring the same case.
  auto dst = rt::New<BitmapData>(kSide, kSide, true, int32_t(0xFF204060u));
  auto rect = src->get_rect();
  auto at = rt::New<platform::Point>();
  for (auto _ : state) {
    dst->copyPixels(src, rect, at, nullptr, nullptr, merge);
    benchmark::DoNotOptimize(dst->pixels());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_CopyPixels)->Arg(0)->Arg(1)->ArgName("merge")->Unit(benchmark::kMillisecond);

// Source-over where both sides are partly transparent: the general formula.
void BM_CopyPixelsMergeTranslucent(benchmark::State& state) {
  auto src = pattern(kSide, 0x80000000u);
  auto dst = pattern(kSide, 0x40000000u);
  auto rect = src->get_rect();
  auto at = rt::New<platform::Point>();
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs an untouched copy, because merging raises the destination's alpha: 0x80
    // over 0x40 gives about 0xA0, and further rounds would bring it close to opaque. The copy is
    // made with the timer paused, so only the merge is measured.
    auto fresh = dst->clone();
    state.ResumeTiming();
    fresh->copyPixels(src, rect, at, nullptr, nullptr, true);
    benchmark::DoNotOptimize(fresh->pixels());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_CopyPixelsMergeTranslucent)->Unit(benchmark::kMillisecond);

void BM_FillRect(benchmark::State& state) {
  auto dst = rt::New<BitmapData>(kSide, kSide, true, 0);
  auto rect = dst->get_rect();
  int32_t c = 0;
  for (auto _ : state) {
    // The colour changes with every fill, so no fill repeats the value that the bitmap already
    // holds.
    dst->fillRect(rect, ++c);
    benchmark::DoNotOptimize(dst->pixels());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kBytes);
}
BENCHMARK(BM_FillRect)->Unit(benchmark::kMillisecond);

// Reported as time per megapixel: 1024 x 1024 is one.
void BM_ColorTransform(benchmark::State& state) {
  auto dst = pattern(kSide, 0xFF000000u);
  auto rect = dst->get_rect();
  // Multipliers below, at and above 1 and offsets of both signs, so the transform is neither an
  // identity nor a plain fade.
  auto fade = rt::New<platform::ColorTransform>(0.9, 1, 1.1, 0.8, 3, 0, -2, 0);
  for (auto _ : state) {
    dst->colorTransform(rect, fade);
    benchmark::DoNotOptimize(dst->pixels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
BENCHMARK(BM_ColorTransform)->Unit(benchmark::kMillisecond);

// A nearest-neighbour quarter turn of 512 x 512; items are pixels.
void BM_DrawQuarterTurn(benchmark::State& state) {
  const int32_t side = 512;
  auto src = pattern(side, 0xFF000000u);
  auto dst = rt::New<BitmapData>(side, side, true, 0);
  auto m = rt::New<platform::Matrix>();
  // The turn takes (x, y) to (-y, x), which puts the image left of the origin; the move by one
  // side, made after it, brings it back. The corner (0, 512) goes to (-512, 0) and then to (0, 0),
  // so the result fills the destination exactly.
  m->rotate(M_PI / 2);
  m->translate(side, 0);
  for (auto _ : state) {
    dst->draw(src, m);
    benchmark::DoNotOptimize(dst->pixels());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * side * side);
}
BENCHMARK(BM_DrawQuarterTurn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
