// Layout plus draw of a wrapped, size-16 field of 200 characters with two
// format ranges into a 400 x 200 bitmap. Cold: the text changes every call
// (layout again, glyph cache warm). Warm: the same field drawn again.
#include <benchmark/benchmark.h>

#include "platform/text/Boot.h"
#include "platform/text/FontRegistry.h"
#include "platform/text/TextField.h"
#include "testing/AllocCounter.h"

namespace {

// Gives 200 characters: words up to 199, cut there, and one closing letter. The salt shifts both,
// so 0 starts with "rhythm" and ends in "a", while 1 starts with "arrows" and ends in "b". It must
// not be negative, or the word index could be too.
std::string text200(char salt) {
  std::string s;
  const char* words[] = {"rhythm", "arrows", "scroll", "toward", "the", "targets", "press", "in", "time", "combo"};
  for (int i = 0; s.size() < 199; ++i) s += std::string(i ? " " : "") + words[(i + salt) % 10];
  s.resize(199);
  return s + char('a' + salt % 26);
}

struct Fixture {
  rt::Ref<platform::TextField> field = rt::New<platform::TextField>();
  rt::Ref<platform::BitmapData> target = rt::New<platform::BitmapData>(400, 200, true, 0);
  // Red sets only the colour and bold only the weight; the other values are left empty.
  rt::Ref<platform::TextFormat> red = rt::New<platform::TextFormat>(std::nullopt, std::nullopt, 0xFF0000);
  rt::Ref<platform::TextFormat> bold =
      rt::New<platform::TextFormat>(std::nullopt, std::nullopt, std::nullopt, true);
  Fixture() {
    platform::bootText();
    platform::registerBundledFonts();
    field->set_wordWrap(true);
    field->set_width(400);
    field->set_height(200);
    field->set_defaultTextFormat(rt::New<platform::TextFormat>(std::nullopt, 16.0, 0xFFFFFF));
  }
  // The ranges are set again after each text change, since they apply to the text the field holds
  // at that moment. The text must reach past index 150 for both ranges to fit.
  void setText(const std::string& t) {
    field->set_text(t);
    field->setTextFormat(red, 10, 40);
    field->setTextFormat(bold, 100, 150);
  }
};

void BM_TextLayoutAndDrawCold(benchmark::State& state) {
  Fixture f;
  std::string a = text200(0), b = text200(1);
  f.setText(a);
  f.target->draw(f.field);
  f.setText(b);
  f.target->draw(f.field);  // every glyph of both texts is cached now
  auto& cache = platform::FontRegistry::get().glyphs();
  // The starting point for glyphLoads, which is a total for the run and not a figure per
  // iteration. It should stay at 0 when the warm-up has cached every glyph.
  uint64_t loads = cache.loads();
  bool flip = false;
  for (auto _ : state) {
    // The flag turns true first, so the first iteration sets a while the field still holds b from
    // the warm-up. Every iteration therefore really changes the text.
    f.setText((flip = !flip) ? a : b);
    f.target->draw(f.field);
    benchmark::DoNotOptimize(f.target->pixels());
  }
  state.counters["glyphLoads"] = double(cache.loads() - loads);
}
BENCHMARK(BM_TextLayoutAndDrawCold)->Unit(benchmark::kMicrosecond);

void BM_TextDrawWarm(benchmark::State& state) {
  Fixture f;
  f.setText(text200(0));
  f.target->draw(f.field);
  auto& cache = platform::FontRegistry::get().glyphs();
  uint64_t loads = cache.loads();
  // Opened after the first draw, so that the first layout and the glyph loading are not counted.
  gxtest::AllocationScope allocs;
  for (auto _ : state) {
    f.target->draw(f.field);
    benchmark::DoNotOptimize(f.target->pixels());
  }
  state.counters["allocs/iter"] = double(allocs.count()) / double(state.iterations());
  state.counters["glyphLoads"] = double(cache.loads() - loads);
}
BENCHMARK(BM_TextDrawWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
