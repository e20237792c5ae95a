// Reading a large Sparrow atlas once, answering the next request from the
// graphic, and looking frames up by name without allocating.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/graphics/Boot.h"
#include "engine/graphics/GxGraphic.h"
#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/util/Boot.h"
#include "testing/AllocCounter.h"

namespace {

// The grid below has 32 columns of 64 pixels, so a 2048-pixel square sheet holds at most 1024
// frames; a larger count would place frames outside it.
constexpr int kFrames = 1000;

// 1 000 trimmed frames on a 2048 x 2048 sheet, every third one turned.
std::string sparrowText() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TextureAtlas imagePath=\"sheet.png\">\n";
  for (int i = 0; i < kFrames; ++i) {
    // Frames fill the sheet row by row in 64-pixel cells. Frame 999 is in column 7 of row 31, at x
    // 448 and y 1984, and its cell ends exactly at the bottom edge, 2048.
    const int x = (i % 32) * 64, y = (i / 32) * 64;
    char line[256];
    std::snprintf(line, sizeof line,
                  "  <SubTexture name=\"dance idle%04d\" x=\"%d\" y=\"%d\" width=\"60\" height=\"58\"%s "
                  "frameX=\"-2\" frameY=\"-3\" frameWidth=\"64\" frameHeight=\"64\"/>\n",
                  i, x, y, i % 3 == 0 ? " rotated=\"true\"" : "");
    xml += line;
  }
  return xml + "</TextureAtlas>\n";
}

// The constructor boots the engine parts before it creates the bitmap, and holds the input that
// the three benchmarks share.
struct Setup {
  Setup() {
    gx::bootBase();
    gx::bootGraphics();
    text = sparrowText();
    pixels = rt::New<platform::BitmapData>(2048, 2048, true, 0);
  }
  std::string text;
  rt::Ref<platform::BitmapData> pixels;
};
// Built on the first call and kept until the program exits, so booting and text generation happen
// once, whichever benchmark runs first.
Setup& setup() {
  static Setup s;
  return s;
}

void BM_SparrowParse1000(benchmark::State& state) {
  Setup& s = setup();
  uint64_t allocs = 0, runs = 0;
  for (auto _ : state) {
    // A graphic outside the cache, so every run reads the description again.
    auto graphic = gx::GxGraphic::fromBitmapData(s.pixels, false, std::nullopt, false);
    // Counting starts after the graphic exists, so its allocations are left out, although its
    // creation is still inside the timed loop.
    gxtest::AllocationScope scope;
    auto atlas = gx::GxAtlasFrames::fromSparrow(rt::Value(graphic), rt::Value(s.text));
    allocs += scope.count();
    ++runs;
    if (!atlas || atlas->get_numFrames() != kFrames) state.SkipWithError("atlas not read");
    benchmark::DoNotOptimize(atlas.get());
  }
  // The fallback to 1 avoids a division by zero if the loop never ran.
  state.counters["allocs_per_parse"] = double(allocs) / double(runs ? runs : 1);
}
BENCHMARK(BM_SparrowParse1000)->Unit(benchmark::kMicrosecond);

void BM_SparrowSecondRequest(benchmark::State& state) {
  Setup& s = setup();
  auto graphic = gx::GxGraphic::fromBitmapData(s.pixels, false, std::nullopt, false);
  auto first = gx::GxAtlasFrames::fromSparrow(rt::Value(graphic), rt::Value(s.text));
  // Both arguments are wrapped before the loop, so building them is neither timed nor counted.
  rt::Value source(graphic), description(s.text);
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    auto again = gx::GxAtlasFrames::fromSparrow(source, description);
    allocs += scope.count();
    // Comparing references shows that the very same atlas came back; an equal but newly parsed one
    // would fail here.
    if (again != first) state.SkipWithError("parsed again");
    benchmark::DoNotOptimize(again.get());
  }
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_SparrowSecondRequest);

void BM_GetByNameRandomOrder(benchmark::State& state) {
  Setup& s = setup();
  auto graphic = gx::GxGraphic::fromBitmapData(s.pixels, false, std::nullopt, false);
  auto atlas = gx::GxAtlasFrames::fromSparrow(rt::Value(graphic), rt::Value(s.text));
  std::vector<std::string> names;
  for (const auto& f : atlas->frames) names.push_back(*f->name);
  // The fixed seed repeats the same shuffled order on each call, while lookups do not follow the
  // order of the frames in the atlas.
  std::shuffle(names.begin(), names.end(), std::mt19937(12));
  size_t i = 0;
  uint64_t allocs = 0;
  for (auto _ : state) {
    gxtest::AllocationScope scope;
    gx::GxFrame* f = atlas->getByName(names[i]).get();
    allocs += scope.count();
    benchmark::DoNotOptimize(f);
    // Starts over after the last name, so the index stays valid however many iterations run.
    if (++i == names.size()) i = 0;
  }
  state.counters["allocs"] = double(allocs);
}
BENCHMARK(BM_GetByNameRandomOrder);

}  // namespace

BENCHMARK_MAIN();
