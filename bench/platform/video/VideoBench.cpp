// Decoding and converting 1280 x 720 VP9 frames into the picture (the
// ffmpeg command makes the files first; without it the benchmarks skip).
#include <benchmark/benchmark.h>

#include "platform/bitmap/BitmapData.h"
#include "platform/video/Boot.h"
#include "platform/video/WebmDecoder.h"
#include "platform/video/WebmIoFile.h"
#include "tests/platform/video/WebmFiles.h"

namespace {

gxtest::WebmFiles& files() {
  static gxtest::WebmFiles made;
  return made;
}

// One key frame: a fresh decoder each time (not timed), then decode and
// convert.
void BM_KeyFrame(benchmark::State& state) {
  const std::string path = gxtest::WebmFiles::haveFfmpeg() ? files().hd() : "";
  if (path.empty()) return state.SkipWithError("the ffmpeg command could not make the 1280 x 720 file");
  platform::bootVideo();
  auto io = rt::New<platform::WebmIoFile>(path);
  auto picture = rt::New<platform::BitmapData>(1280, 720, false, 0);
  for (auto _ : state) {
    state.PauseTiming();
    platform::WebmDecoder decoder(*io);
    state.ResumeTiming();
    double at = 0;
    if (decoder.peek(at) != platform::WebmDecoder::Step::Frame) return state.SkipWithError("no frame");
    decoder.take();
    decoder.convert(*picture);
    benchmark::DoNotOptimize(picture->pixels());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeyFrame)->Unit(benchmark::kMillisecond);

// The conversion alone: the same decoded key frame into the picture.
void BM_ConvertOnly(benchmark::State& state) {
  const std::string path = gxtest::WebmFiles::haveFfmpeg() ? files().hd() : "";
  if (path.empty()) return state.SkipWithError("the ffmpeg command could not make the 1280 x 720 file");
  platform::bootVideo();
  auto io = rt::New<platform::WebmIoFile>(path);
  auto picture = rt::New<platform::BitmapData>(1280, 720, false, 0);
  platform::WebmDecoder decoder(*io);
  double at = 0;
  if (decoder.peek(at) != platform::WebmDecoder::Step::Frame) return state.SkipWithError("no frame");
  decoder.take();
  for (auto _ : state) {
    decoder.convert(*picture);
    benchmark::DoNotOptimize(picture->pixels());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConvertOnly)->Unit(benchmark::kMillisecond);

// Frames of a moving 30-frame pattern in stream order (mostly inter
// frames), starting again at the end.
void BM_StreamFrame(benchmark::State& state) {
  const std::string path = gxtest::WebmFiles::haveFfmpeg() ? files().hdStream() : "";
  if (path.empty()) return state.SkipWithError("the ffmpeg command could not make the 1280 x 720 file");
  platform::bootVideo();
  auto io = rt::New<platform::WebmIoFile>(path);
  auto picture = rt::New<platform::BitmapData>(1280, 720, false, 0);
  auto decoder = std::make_unique<platform::WebmDecoder>(*io);
  for (auto _ : state) {
    double at = 0;
    if (decoder->peek(at) != platform::WebmDecoder::Step::Frame) {
      state.PauseTiming();
      decoder = std::make_unique<platform::WebmDecoder>(*io);
      state.ResumeTiming();
      decoder->peek(at);
    }
    decoder->take();
    decoder->convert(*picture);
    benchmark::DoNotOptimize(picture->pixels());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StreamFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
