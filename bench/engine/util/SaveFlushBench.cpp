// The options screen's end-of-update flush of the game's save slot, with a
// realistic save: every setting and binding, the best scores and combos of
// 50 songs at three difficulties, and the chart editor's autosave of a
// 5 000-note chart. Unchanged (the text is on disk already: aim below 1 ms)
// and changed (a held arrow moves the offset every update: the text is
// written, flushed to the disk and renamed over the file).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/util/GxSave.h"
#include "engine/util/SaveBoot.h"
#include "platform/storage/ApplicationStorage.h"
#include "runtime/Maps.h"
#include "runtime/Record.h"

namespace {

std::string autosave(int notes) {
  std::string text = "{\"song\":{\"song\":\"Bench\",\"bpm\":150,\"speed\":2.4,\"needsVoices\":true,"
                     "\"player1\":\"bf\",\"player2\":\"dad\",\"stage\":\"stage\",\"notes\":[";
  for (int section = 0; section * 16 < notes; ++section) {
    if (section) text += ",";
    text += "{\"lengthInSteps\":16,\"mustHitSection\":";
    text += section % 2 ? "true" : "false";
    text += ",\"sectionNotes\":[";
    for (int n = section * 16; n < notes && n < section * 16 + 16; ++n) {
      if (n % 16) text += ",";
      text += '[';
      text += std::to_string(n * 100.0 + 0.25);
      text += ',';
      text += std::to_string(n % 8);
      text += n % 5 ? ",0]" : ",300]";
    }
    text += "]}";
  }
  return text + "]}}";
}

void fillSave(rt::Record& data) {
  const char* flags[] = {"newInput", "downscroll", "dfjk",        "accuracyDisplay", "songPosition", "fps",
                         "changedHit", "fpsRain",  "npsDisplay",  "watermark",       "ghost",        "distractions",
                         "flashing",   "resetButton", "botplay",  "cpuStrums",       "strumline",    "camzoom",
                         "scoreScreen", "inputShow", "optimize"};
  for (const char* f : flags) data.set(f, rt::Value(true));
  data.set("offset", rt::Value(0.30000000000000004));
  data.set("scrollSpeed", rt::Value(1.2000000000000002));
  for (const char* n : {"changedHitX", "changedHitY", "fpsCap", "frames", "accuracyMod", "customStrumLine"})
    data.set(n, rt::Value(120));
  for (const char* b : {"upBind", "downBind", "leftBind", "rightBind", "killBind", "gpupBind", "gpdownBind",
                        "gpleftBind", "gprightBind"})
    data.set(b, rt::Value(std::string(b).substr(0, 4)));
  auto scores = rt::New<rt::StringMap>();
  auto combos = rt::New<rt::StringMap>();
  for (int song = 0; song < 50; ++song)
    for (const char* diff : {"-easy", "", "-hard"}) {
      const std::string key = "Song-" + std::to_string(song) + diff;
      scores->set(key, rt::Value(int32_t(song * 10000 + 1234)));
      combos->set(key, rt::Value(std::string(song % 3 ? "(FC)" : "(SDCB)")));
    }
  data.set("songScores", rt::Value(scores));
  data.set("songCombos", rt::Value(combos));
  data.set("autosave", rt::Value(autosave(5000)));
}

// The storage folder of the run, removed at its end.
struct Folder {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("gx-flush-bench-" + std::to_string(getpid()));
  ~Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

rt::Ref<gx::GxSave> boundSave() {
  static const Folder folder;
  setenv("GX_STORAGE_DIR", folder.path.c_str(), 1);
  gx::bootSave();
  auto save = rt::New<gx::GxSave>();
  save->bind(rt::Value(std::string("bopline")), rt::Value(std::string("oakbiscuit77")));
  fillSave(*save->data);
  save->flush();
  return save;
}

void BM_FlushUnchanged(benchmark::State& state) {
  rt::Ref<gx::GxSave> save = boundSave();
  for (auto _ : state) benchmark::DoNotOptimize(save->flush());
  state.SetLabel(std::to_string(std::filesystem::file_size(std::string(platform::applicationStorageDirectory()) +
                                                           "/oakbiscuit77/bopline.sol")) +
                 " bytes");
}

void BM_FlushAfterAnOffsetStep(benchmark::State& state) {
  rt::Ref<gx::GxSave> save = boundSave();
  double offset = 0;
  for (auto _ : state) {
    offset += 0.1;
    save->data->set("offset", rt::Value(offset));
    benchmark::DoNotOptimize(save->flush());
  }
}

BENCHMARK(BM_FlushUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlushAfterAnOffsetStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
