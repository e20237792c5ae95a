// The merge formats over large texts: a CSV of 10 000 rows x 10 quoted cells
// holding commas (merged, and its lines split by the scanner and by PCRE2,
// also with a two-character delimiter and on one hostile line);
// a 2 MB chart with 100 merge entries; 100 keyed items into a 3 000-element
// atlas; a 4 MiB merge file of 48 210 keyed items (the size cap's worth) into
// the title logo's atlas and into the 3 000-element one; a short hostile nest of keyed items that ends in the step error;
// and a text request whose folders hold no merge files (two existence
// tests per folder, no read).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "mods/format/CSVParseFormat.h"
#include "mods/format/JSONParseFormat.h"
#include "mods/format/ParseRules.h"
#include "mods/format/XMLParseFormat.h"
#include "mods/util/Util.h"
#include "platform/regex/Regex.h"

namespace {

std::string table(int rows, const std::string& delimiter) {
  std::string out = "\"k\"";
  for (int c = 1; c < 10; ++c) out += delimiter + "\"c" + std::to_string(c) + "\"";
  for (int r = 0; r < rows; ++r) {
    out += "\r\n\"r" + std::to_string(r) + "\"";
    for (int c = 1; c < 10; ++c) out += delimiter + "\"a, b, " + std::to_string(r * c) + "\"";
  }
  return out;
}

void BM_CsvMerge(benchmark::State& state) {
  const std::string base = table(int(state.range(0)), ",");
  const std::string merge = table(10, ",");
  auto csv = rt::New<mods::CSVParseFormat>(std::string(","), true);
  for (auto _ : state) benchmark::DoNotOptimize(csv->merge(base, merge, "data/t.csv"));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(base.size()));
}
BENCHMARK(BM_CsvMerge)->Arg(2500)->Arg(10000)->Unit(benchmark::kMillisecond);

// The table's lines split by each road alone, with a comma and with a
// two-character delimiter.
void csvSplit(benchmark::State& state, const std::string& delimiter, bool scanner) {
  const std::vector<std::string> lines = mods::Util::uSplit(table(int(state.range(0)), delimiter), "\r\n");
  const platform::Regex pattern(mods::CellSplitter::patternFor(delimiter), "gm");
  for (auto _ : state)
    for (const std::string& line : lines)
      benchmark::DoNotOptimize(scanner ? mods::CellSplitter::scan(line, delimiter)
                                       : mods::CellSplitter::splitByPattern(line, pattern));
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(lines.size()));
}
void BM_CsvSplitScanner(benchmark::State& state) { csvSplit(state, ",", true); }
void BM_CsvSplitPcre2(benchmark::State& state) { csvSplit(state, ",", false); }
void BM_CsvSplitLongDelimiterScanner(benchmark::State& state) { csvSplit(state, "::", true); }
void BM_CsvSplitLongDelimiterPcre2(benchmark::State& state) { csvSplit(state, "::", false); }
BENCHMARK(BM_CsvSplitScanner)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvSplitPcre2)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvSplitLongDelimiterScanner)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvSplitLongDelimiterPcre2)->Arg(10000)->Unit(benchmark::kMillisecond);

// One hostile line: a long delimiter between short quoted cells, split by
// the scanner and by the pattern (which reads the rest of the line at
// every delimiter).
void hostileSplit(benchmark::State& state, bool scanner) {
  std::string line;
  for (int64_t i = 0; i < state.range(0); ++i) line += "\"a\"::";
  const mods::CellSplitter splitter("::");
  const platform::Regex pattern(mods::CellSplitter::patternFor("::"), "gm");
  for (auto _ : state)
    benchmark::DoNotOptimize(scanner ? splitter.split(line) : mods::CellSplitter::splitByPattern(line, pattern));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(line.size()));
}
void BM_CsvHostileLineScanner(benchmark::State& state) { hostileSplit(state, true); }
void BM_CsvHostileLinePcre2(benchmark::State& state) { hostileSplit(state, false); }
// Longer lines exhaust PCRE2's JIT stack (a reading failure), so the pattern
// stops at 2 000 cells.
BENCHMARK(BM_CsvHostileLineScanner)->Arg(1000)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvHostileLinePcre2)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_JsonMergeChart(benchmark::State& state) {
  std::string notes;
  for (int i = 0; notes.size() < (2u << 20); ++i)
    notes += std::string(i ? "," : "") + "{\"mustHitSection\":true,\"sectionNotes\":[[" + std::to_string(i * 125) +
             ".5,1,0],[" + std::to_string(i * 125 + 60) + ",2,0.0]],\"lengthInSteps\":16}";
  const std::string base = "{\"song\":{\"song\":\"x\",\"bpm\":150,\"notes\":[" + notes + "]}}";
  std::string merge = "{\"merge\":[";
  for (int i = 0; i < 100; ++i)
    merge += std::string(i ? "," : "") + "{\"target\":\"song.notes[" + std::to_string(i * 37) +
             "]\",\"payload\":{\"mustHitSection\":false,\"extra\":" + std::to_string(i) + "}}";
  merge += "]}";
  auto json = rt::New<mods::JSONParseFormat>();
  for (auto _ : state) benchmark::DoNotOptimize(json->merge(base, merge, "data/chart.json"));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(base.size()));
}
BENCHMARK(BM_JsonMergeChart)->Unit(benchmark::kMillisecond);

void BM_XmlMergeAtlas(benchmark::State& state) {
  std::string base = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"a.png\">\n";
  for (int i = 0; i < 3000; ++i)
    base += "  <SubTexture name=\"f" + std::to_string(i) + "\" x=\"" + std::to_string(i) + "\" y=\"0\"/>\n";
  base += "</TextureAtlas>\n";
  std::string merge = "<TextureAtlas>";
  for (int i = 0; i < 100; ++i)
    merge += "<SubTexture x=\"9\"><merge key=\"name\" name=\"f" + std::to_string(i * 29) + "\"/></SubTexture>";
  merge += "</TextureAtlas>";
  auto xml = rt::New<mods::XMLParseFormat>();
  for (auto _ : state) benchmark::DoNotOptimize(xml->merge(base, merge, "images/a.xml"));
}
BENCHMARK(BM_XmlMergeAtlas)->Unit(benchmark::kMillisecond);

// A merge file at the size cap: 48 210 keyed items, each its own pair, merged
// into the title logo's six frames (the player waits for it before the title
// shows) and into a 3 000-element atlas (the step budget ends that one).
std::string keyedItems(size_t bytes) {
  std::string merge = "<TextureAtlas>\n";
  for (int i = 0; merge.size() < bytes - 100; ++i) {
    const std::string name = "item" + std::to_string(100000 + i);
    merge += "<SubTexture name=\"" + name + "\" x=\"1\"><merge key=\"name\" name=\"" + name + "\"/></SubTexture>\n";
  }
  return merge + "</TextureAtlas>\n";
}

void xmlMergeAtCap(benchmark::State& state, int baseItems, const std::string& merge) {
  std::string base = "<?xml version=\"1.0\"?>\n<TextureAtlas imagePath=\"a.png\">\n";
  for (int i = 0; i < baseItems; ++i)
    base += "  <SubTexture name=\"item" + std::to_string(100000 + i * 7) + "\" x=\"" + std::to_string(i) + "\" y=\"0\"/>\n";
  base += "</TextureAtlas>\n";
  auto xml = rt::New<mods::XMLParseFormat>();
  bool refused = false;
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(xml->merge(base, merge, "images/a.xml"));
    } catch (const std::exception&) {
      refused = true;
    }
  }
  state.counters["bytes"] = double(merge.size());
  state.counters["refused"] = refused;
}
void BM_XmlMergeCapIntoLogo(benchmark::State& state) { xmlMergeAtCap(state, 6, keyedItems(size_t(4) << 20)); }
void BM_XmlMergeCapIntoAtlas(benchmark::State& state) { xmlMergeAtCap(state, 3000, keyedItems(size_t(4) << 20)); }
// One merge element selecting the root, with as many children at the cap:
// each child is copied or combined by the counts of its name.
void BM_XmlMergeManyChildren(benchmark::State& state) {
  std::string merge = "<TextureAtlas><merge/>\n";
  for (int i = 0; merge.size() < size_t(state.range(0)) - 100; ++i)
    merge += "<SubTexture name=\"item" + std::to_string(100000 + i) + "\" x=\"1\" y=\"2\"/>\n";
  xmlMergeAtCap(state, 6, merge + "</TextureAtlas>\n");
}
BENCHMARK(BM_XmlMergeCapIntoLogo)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_XmlMergeCapIntoAtlas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_XmlMergeManyChildren)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);

// Twelve levels of one element name, each merge level selecting the base's by
// k="1": every level walks its children again per deeper signature, and the
// step budget has to stop it.
void BM_XmlMergeHostileNest(benchmark::State& state) {
  std::string base, merge, close;
  for (int i = 0; i < 12; ++i) {
    base += "<a k=\"1\"><b/>";
    merge += "<a><merge key=\"k\" k=\"1\"/><c/>";
    close += "</a>";
  }
  auto xml = rt::New<mods::XMLParseFormat>();
  for (auto _ : state) {
    try {
      xml->merge(base + close, merge + close, "data/a.xml");
      state.SkipWithError("the hostile nest merged");
    } catch (const std::exception&) {
    }
  }
}
BENCHMARK(BM_XmlMergeHostileNest)->Unit(benchmark::kMillisecond);

void BM_TextRequestWithoutMergeFiles(benchmark::State& state) {
  const std::string root = (std::filesystem::temp_directory_path() / ("gx-merge-bench-" + std::to_string(getpid()))).string();
  mods::Util::Folders folders;
  for (int f = 0; f < 3; ++f) {
    folders.push_back(root + "/mod" + std::to_string(f));
    std::filesystem::create_directories(*folders.back());
  }
  int reads = 0;
  mods::Util::ModTextReader reader = [&](const std::string&, const std::string&) {
    ++reads;
    return std::optional<std::string>();
  };
  auto rules = mods::ParseRules::getDefault();
  const std::string text(4096, 'x');
  for (auto _ : state)
    benchmark::DoNotOptimize(mods::Util::mergeAndAppendText(text, "assets/data/introText.txt", folders, reader, rules));
  state.counters["reads"] = reads;
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_TextRequestWithoutMergeFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
