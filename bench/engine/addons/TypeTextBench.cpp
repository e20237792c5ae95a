// The typewriter's line-break insertion, which runs once per start: a
// 1 000-character text in a 400-pixel field, laid out twice per space.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/addons/Boot.h"
#include "engine/addons/text/GxTypeText.h"
#include "engine/core/Boot.h"
#include "engine/core/game/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/render/Boot.h"
#include "engine/util/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/geom/Boot.h"
#include "platform/text/Boot.h"

namespace {

// The benchmark library may call a benchmark function more than once while it settles the
// iteration count, so the static initialiser makes the start-up calls run on the first call only.
void boot() {
  static const bool done = [] {
    platform::bootGeom();
    platform::bootBitmap();
    platform::bootText();
    platform::registerBundledFonts();
    gx::bootBase();
    gx::bootGraphics();
    gx::bootCore();
    gx::bootFacade();
    gx::bootRender();
    gx::bootAddons();
    return true;
  }();
  (void)done;
}

// Words of 2 to 9 letters, one space apart, cut at `length` characters.
std::string words(size_t length) {
  std::string text;
  // A fixed seed gives the same text on every call, so runs stay comparable.
  uint32_t seed = 7;
  while (text.size() < length) {
    seed = seed * 1103515245u + 12345u;
    // The shifted seed modulo 8 is 0 to 7, hence 2 to 9 letters. The first step wraps to
    // 3429651764; shifted by 16 that is 52332, remainder 4, so the first word has six letters.
    const size_t n = 2 + (seed >> 16) % 8;
    // The length test inside the loop cuts the last word short, so the text never exceeds the
    // requested length.
    for (size_t i = 0; i < n && text.size() < length; ++i) text.push_back(char('a' + (seed >> (i + 3)) % 26));
    if (text.size() < length) text.push_back(' ');
  }
  return text;
}

}  // namespace

static void BM_InsertBreakLines1000Characters(benchmark::State& state) {
  boot();
  const std::string text = words(1000);
  size_t spaces = 0;
  for (char c : text) spaces += c == ' ';
  auto typeText = rt::New<gx::GxTypeText>(0.0, 0.0, 400, text, 16);
  size_t breaks = 0;
  for (auto _ : state) {
    // The previous iteration left its line breaks in this field, so each one must start from the
    // unbroken text again.
    typeText->_finalText = text;
    typeText->insertBreakLines();
    benchmark::DoNotOptimize(typeText->_finalText.data());
  }
  for (char c : typeText->_finalText) breaks += c == '\n';
  state.counters["spaces"] = double(spaces);
  state.counters["breaks"] = double(breaks);
  // Seconds per layout of the whole text.
  state.counters["layout"] = benchmark::Counter(double(state.iterations()) * 2 * double(spaces),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  typeText->destroy();
}
BENCHMARK(BM_InsertBreakLines1000Characters)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
