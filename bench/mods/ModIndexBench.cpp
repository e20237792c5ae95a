// The mod file index over outside input: indexing 5 000 files in 3 folders
// and 10 000 existence tests, each with the containment test (ModFolder) and
// without it (the plain file system calls the index would make otherwise).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "mods/Modkit.h"
#include "mods/backends/PlatkitBackend.h"
#include "mods/fs/ModkitFileSystem.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 3;
constexpr int kFiles = 5000;

// Three mod folders under a temporary root, made once per run.
struct Tree {
  fs::path root;
  // One shared list of folder paths. Every index that makeIndex() builds gets this same pointer,
  // so all the benchmarks look at the same three folders.
  std::shared_ptr<mods::Util::Folders> dirs = std::make_shared<mods::Util::Folders>();
  Tree() {
    char pattern[] = "/tmp/gx-mods-bench-XXXXXX";
    // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
    // array and not a string literal.
    root = mkdtemp(pattern);
    for (int f = 0; f < kFolders; ++f) dirs->push_back((root / ("mod" + std::to_string(f))).string());
    for (int i = 0; i < kFiles; ++i) {
      // File 7 becomes mod1/data/d7/f7.png: 7 % 3 picks the folder, 7 % 50 the subfolder and the
      // odd number the extension. idOf() repeats the last two rules, so change them together.
      fs::path file = fs::path(*(*dirs)[size_t(i % kFolders)]) / ("data/d" + std::to_string(i % 50)) /
                      ("f" + std::to_string(i) + (i % 2 ? ".png" : ".txt"));
      fs::create_directories(file.parent_path());
      std::ofstream(file) << "x";
    }
  }
  ~Tree() { fs::remove_all(root); }
};

// Built on the first call and shared from then on; its destructor removes the folders at normal
// exit.
Tree& tree() {
  static Tree t;
  return t;
}

rt::Ref<mods::ModkitAssetLibrary> makeIndex() {
  return rt::New<mods::ModkitAssetLibrary>(
      mods::ModkitAssetLibraryOptions{rt::New<mods::PlatkitBackend>(), tree().dirs, nullptr, {}, nullptr});
}

// For i from 0 to 9 999 the first 5 000 ids name files of the tree. The rest, such as f5000.txt in
// d0, name none, so half the tests are hits and half are misses.
std::string idOf(int i) {
  return "assets/data/d" + std::to_string(i % 50) + "/f" + std::to_string(i % (2 * kFiles)) + (i % 2 ? ".png" : ".txt");
}

void BM_IndexWithContainment(benchmark::State& state) {
  // An empty handler keeps error reports out of the measured work.
  mods::Modkit::onError() = [](const mods::ModkitError&) {};
  for (auto _ : state) benchmark::DoNotOptimize(makeIndex()->typeIndex().size());
}
BENCHMARK(BM_IndexWithContainment)->Unit(benchmark::kMillisecond);

void BM_IndexListingOnly(benchmark::State& state) {
  for (auto _ : state) {
    size_t n = 0;
    for (const auto& d : *tree().dirs) n += mods::ModkitFileSystem::readDirectoryRecursive(*d).size();
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_IndexListingOnly)->Unit(benchmark::kMillisecond);

void BM_ExistsWithContainment(benchmark::State& state) {
  auto index = makeIndex();
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(index->_checkExists(idOf(i)));
}
BENCHMARK(BM_ExistsWithContainment)->Unit(benchmark::kMillisecond);

void BM_ExistsPlain(benchmark::State& state) {
  for (auto _ : state)
    for (int i = 0; i < 10000; ++i) {
      const std::string rel = mods::Util::stripAssetsPrefix(idOf(i));
      bool found = false;
      // The call stands before "|| found" on purpose: the other way round, a hit would skip the
      // remaining folders, and the plain figure would no longer cover three tests per id.
      for (const auto& d : *tree().dirs) found = mods::ModkitFileSystem::exists(mods::Util::pathJoin(*d, rel)) || found;
      benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ExistsPlain)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
