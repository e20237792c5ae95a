// PNG reading of the default stage and its three singers' atlases (the
// images a first song's start decodes), by the reader the game uses
// (libspng: every CRC and the Adler-32 checked, rows premultiplied in place
// in the destination) beside stb_image, the reader it replaced (no check),
// alone and followed by the two copies the program then made (its pixel
// words, then the premultiplied upload): ms per round of all six, and
// decoded MB/s. Instruction counts come from callgrind on the one function
// that decodes a round, one reader at a time (reader:0, 1 or 2):
//   valgrind --tool=callgrind --toggle-collect='*decodeRound*'
//     build/release/bench/platform/bitmap/bench_png
//     --benchmark_min_time=0.000001 --benchmark_filter=reader:0
// (Collected / the iterations run).
#include <benchmark/benchmark.h>

#include <stb/stb_image.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/bitmap/PngReader.h"

namespace {

const char* const IMAGES[] = {"assets/shared/images/characters/BOYFRIEND.png",
                              "assets/shared/images/characters/GF_assets.png",
                              "assets/shared/images/characters/DADDY_DEAREST.png",
                              "assets/shared/images/stageback.png",
                              "assets/shared/images/stagefront.png",
                              "assets/shared/images/stagecurtains.png"};

std::vector<std::vector<uint8_t>>& files() {
  static std::vector<std::vector<uint8_t>> read = [] {
    std::vector<std::vector<uint8_t>> out;
    for (const char* name : IMAGES) {
      std::ifstream in(std::string(GX_SOURCE_DIR) + "/" + name, std::ios::binary);
      out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return out;
  }();
  return read;
}

enum class Reader { Spng, Stb, StbAndCopies };

// One round: every image decoded into a buffer of its own size, as a load
// does; gives the decoded bytes (0 when one failed).
__attribute__((noinline)) size_t decodeRound(Reader reader, std::vector<uint8_t>& out) {
  size_t total = 0;
  for (const std::vector<uint8_t>& bytes : files()) {
    if (reader != Reader::Spng) {
      int w = 0, h = 0, comp = 0;
      stbi_uc* px = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 4);
      if (!px) return 0;
      const size_t pixels = size_t(w) * size_t(h);
      if (reader == Reader::StbAndCopies) {
        // The reader's pixels copied into 0xAARRGGBB words, then into the
        // premultiplied copy the upload took.
        std::vector<uint32_t> words(pixels);
        for (size_t i = 0; i < pixels; ++i)
          words[i] = uint32_t(px[i * 4 + 3]) << 24 | uint32_t(px[i * 4]) << 16 | uint32_t(px[i * 4 + 1]) << 8 |
                     px[i * 4 + 2];
        out.resize(pixels * 4);
        for (size_t i = 0; i < pixels; ++i) {
          const uint32_t w32 = words[i], a = w32 >> 24;
          out[i * 4] = platform::png::premultiply(w32 >> 16 & 0xFF, a);
          out[i * 4 + 1] = platform::png::premultiply(w32 >> 8 & 0xFF, a);
          out[i * 4 + 2] = platform::png::premultiply(w32 & 0xFF, a);
          out[i * 4 + 3] = uint8_t(a);
        }
      }
      total += pixels * 4;
      stbi_image_free(px);
      continue;
    }
    platform::png::Header header;
    if (!platform::png::readHeader(bytes.data(), bytes.size(), header, nullptr)) return 0;
    out.resize(size_t(header.width) * size_t(header.height) * 4);
    if (!platform::png::decode(bytes.data(), bytes.size(), header, platform::png::Form::Premultiplied, out.data(),
                               nullptr, nullptr))
      return 0;
    total += out.size();
  }
  return total;
}

void BM_DecodeStageAndSingers(benchmark::State& state) {
  const Reader reader = Reader(state.range(0));
  std::vector<uint8_t> out;
  size_t bytes = 0;
  for (auto _ : state) {
    const size_t round = decodeRound(reader, out);
    if (!round) state.SkipWithError("an image did not decode");
    bytes += round;
  }
  state.SetBytesProcessed(int64_t(bytes));
  state.SetLabel(reader == Reader::Spng  ? "libspng, premultiplied in place"
                 : reader == Reader::Stb ? "stb_image alone"
                                         : "stb_image, then its two copies (before)");
}
BENCHMARK(BM_DecodeStageAndSingers)->Arg(0)->Arg(1)->Arg(2)->ArgName("reader")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
