// The save format's writer and reader on the editor's autosave (one 1 MB text
// field) and on a 5 000-entry string map (best scores). Aim: <= 50 ms each.
#include <benchmark/benchmark.h>

#include "engine/util/Serializer.h"
#include "engine/util/Unserializer.h"
#include "runtime/Runtime.h"

namespace {

rt::Value autosave() {
  std::string text;
  // The size is tested before each append, so the text ends at the first entry that reaches
  // 1048576 bytes and overshoots by less than one entry. It is stored as a plain string, so the
  // trailing comma and missing outer brackets do not matter.
  for (int i = 0; text.size() < (1u << 20); ++i)
    text += "{\"sectionNotes\":[[" + std::to_string(i * 400) + "," + std::to_string(i % 4) + ",0]],\"must\":true},";
  auto data = rt::newRecord();
  data->set("autosave", rt::Value(text));
  return rt::Value(data);
}

rt::Value scoreMap() {
  auto map = rt::New<rt::StringMap>();
  // The largest value is 4999 * 1000 + 7 = 4999007, well inside int32_t.
  for (int i = 0; i < 5000; ++i) map->set("song-" + std::to_string(i) + "-hard", rt::Value(int32_t(i * 1000 + 7)));
  auto data = rt::newRecord();
  data->set("songScores", rt::Value(map));
  return rt::Value(data);
}

// The value is built once before the loop, so only the serializer is timed. The extra run for the
// label comes after timing has ended.
void write(benchmark::State& state, rt::Value (*make)()) {
  rt::Value v = make();
  for (auto _ : state) benchmark::DoNotOptimize(gx::Serializer::run(v));
  state.SetLabel(std::to_string(gx::Serializer::run(v).size()) + " bytes");
}

// Reads text that the writer has just produced, so the two must agree on the format.
void read(benchmark::State& state, rt::Value (*make)()) {
  std::string text = gx::Serializer::run(make());
  for (auto _ : state) benchmark::DoNotOptimize(gx::Unserializer::run(text));
}

BENCHMARK_CAPTURE(write, autosave_1mb, autosave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, autosave_1mb, autosave)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write, string_map_5000, scoreMap)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(read, string_map_5000, scoreMap)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
