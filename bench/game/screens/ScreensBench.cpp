// The front screens' costs: building sprite-font rows as a song list does
// (100 bold rows of 20 characters in one frame: ms, and heap allocations per
// glyph; the aim is under 10 ms), and the main menu from its creation to
// its first frame, headless (ms; the aim is within two frames at the 120
// cap, 16.7 ms). The hit graph of a long song: 4,000 judged notes and 8,000
// key presses drawn, then shown through the three drawings of its sprite
// into 460 x 240 (ms). The replay list over 200 replays of 2,000 notes: its
// creation, which loads every file, and one move, which loads the selected
// one again (ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "bench/game/BenchWorld.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/util/GxSave.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/TolvaEngineData.h"
#include "game/data/Ana.h"
#include "game/data/Analysis.h"
#include "game/data/Replay.h"
#include "game/play/PlayState.h"
#include "game/screens/Alphabet.h"
#include "game/screens/HitGraph.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/OFLSprite.h"
#include "game/screens/MainMenuState.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"

namespace {

using benchgame::World;
World& world() { return benchgame::world(true); }

void BM_AlphabetHundredBoldRows(benchmark::State& state) {
  world();
  const std::string row = "Philly Nice Remix Tw";  // 20 characters, 18 letters
  { auto warm = rt::New<game::Alphabet>(0, 0, row, true); }
  uint64_t allocs = 0, glyphs = 0;
  for (auto _ : state) {
    std::vector<rt::Ref<game::Alphabet>> rows;
    rows.reserve(100);
    const uint64_t before = gxtest::allocationCount();
    for (int i = 0; i < 100; ++i) rows.push_back(rt::New<game::Alphabet>(0, 70.0 * i, row, true));
    allocs += gxtest::allocationCount() - before;
    for (auto& r : rows) glyphs += r->listOAlphabets.size();
    state.PauseTiming();
    for (auto& r : rows) r->destroy();
    rows.clear();
    state.ResumeTiming();
  }
  state.counters["allocs/glyph"] = double(allocs) / double(glyphs);
  state.counters["glyphs/round"] = double(glyphs) / double(state.iterations());
}
BENCHMARK(BM_AlphabetHundredBoldRows)->Unit(benchmark::kMillisecond);

void BM_MainMenuCreateToFirstFrame(benchmark::State& state) {
  World& w = world();
  game::MainMenuState::firstStart = true;
  for (auto _ : state) {
    gx::GxG::switchState(rt::New<game::MainMenuState>());
    w.application->runFrames(1);  // the switch, the creation, one update and the draw
    state.PauseTiming();
    gx::GxG::switchState(rt::New<gx::GxState>());
    w.application->runFrames(1);
    game::MainMenuState::firstStart = true;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainMenuCreateToFirstFrame)->Unit(benchmark::kMillisecond);



// A replay record of that many notes and as many presses again, as the play
// state writes them.
rt::Ref<game::Replay> longReplay(int32_t notes) {
  rt::Ref<game::Replay> rep = rt::New<game::Replay>(std::string("bench"));
  rt::Ref<rt::Array> entries = rt::newArray();
  rt::Ref<rt::Array> judged = rt::newArray();
  const char* kinds[] = {"sick", "good", "bad", "shit", "miss"};
  rt::Ref<game::Analysis> ana = rt::New<game::Analysis>();
  for (int32_t i = 0; i < notes; ++i) {
    const double time = 500.0 + 37.5 * i, offset = double(i % 301) - 150;
    entries->push(rt::Value(rt::newArray({rt::Value(time), rt::Value(0), rt::Value(i % 4), rt::Value(offset)})));
    judged->push(rt::Value(kinds[i % 5]));
    for (int32_t k = 0; k < 2; ++k)
      ana->anaArray.push_back(rt::New<game::Ana>(time + offset + k, rt::newArray({rt::Value(time), rt::Value(i % 4), rt::Value(0)}),
                                                 k == 0, kinds[i % 5], i % 4));
  }
  rep->replay->set("songName", rt::Value("Tutorial"));
  rep->replay->set("sf", rt::Value(10));
  rep->replay->set("songNotes", rt::Value(entries));
  rep->replay->set("songJudgements", rt::Value(judged));
  rep->replay->set("ana", rt::Value(ana));
  return rep;
}

void BM_HitGraphLongSong(benchmark::State& state) {
  world();
  game::PlayState::rep = longReplay(4000);
  gx::GxG::save->data->set("inputShow", rt::Value(true));
  const rt::Array& notes = *game::PlayState::rep->replay->get("songNotes").as<rt::Array>();
  const rt::Array& judged = *game::PlayState::rep->replay->get("songJudgements").as<rt::Array>();
  for (auto _ : state) {
    rt::Ref<game::HitGraph> graph = rt::New<game::HitGraph>(780, 45, 495, 240);
    for (int32_t i = 0; i < notes.length(); ++i) {
      const rt::Array& e = *notes.get(i).as<rt::Array>();
      graph->addToHistory(e.get(3).asNumber(), judged.get(i).asString(), e.get(0).asNumber());
    }
    graph->update();
    rt::Ref<game::OFLSprite> shown = rt::New<game::OFLSprite>(770, 45, 460, 240, rt::Ref<platform::Sprite>(graph.get()));
    shown->update(0);
    shown->update(0);
    state.PauseTiming();
    shown->destroy();
    graph->destroy();
    state.ResumeTiming();
  }
  game::PlayState::rep = nullptr;
}
BENCHMARK(BM_HitGraphLongSong)->Unit(benchmark::kMillisecond);

// The project seen through links from a folder of its own, whose replay
// folder holds 200 replays of 2,000 notes; the list runs there.
class ReplayFolder {
 public:
  ReplayFolder() : root_(std::filesystem::temp_directory_path() / ("gx-bench-replays-" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    old_ = fs::current_path();
    fs::remove_all(root_);
    fs::create_directories(root_ / game::Replay::FOLDER);
    for (const auto& e : fs::directory_iterator(old_ / "assets"))
      if (e.path().filename() != "replays") fs::create_symlink(e.path(), root_ / "assets" / e.path().filename());
    fs::create_symlink(old_ / "manifest", root_ / "manifest");
    fs::current_path(root_);
    rt::Ref<game::Replay> rep = longReplay(2000);
    rep->replay->remove("ana");
    const std::string text = platform::JsonWriter::write(rt::Value(rep->replay));
    for (int32_t i = 0; i < 200; ++i)
      std::ofstream(root_ / game::Replay::FOLDER / ("replay-Tutorial-time" + std::to_string(1000000 + i) + ".tolvaReplay"))
          << text;
  }
  ~ReplayFolder() {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(root_);
  }

 private:
  std::filesystem::path root_, old_;
};

void BM_ReplayListCreate(benchmark::State& state) {
  World& w = world();
  ReplayFolder folder;
  rt::setTraceSink([](std::string_view) {});
  for (auto _ : state) {
    gx::GxG::switchState(rt::New<game::LoadReplayState>());
    w.application->runFrames(1);  // the switch and the creation
    state.PauseTiming();
    gx::GxG::switchState(rt::New<gx::GxState>());
    w.application->runFrames(1);
    state.ResumeTiming();
  }
  rt::setTraceSink(nullptr);
}
BENCHMARK(BM_ReplayListCreate)->Unit(benchmark::kMillisecond);

void BM_ReplayListMove(benchmark::State& state) {
  World& w = world();
  ReplayFolder folder;
  rt::setTraceSink([](std::string_view) {});
  gx::GxG::switchState(rt::New<game::LoadReplayState>());
  w.application->runFrames(1);
  auto* list = dynamic_cast<game::LoadReplayState*>(gx::GxG::get_state().get());
  for (auto _ : state) list->changeSelection(1);
  gx::GxG::switchState(rt::New<gx::GxState>());
  w.application->runFrames(1);
  rt::setTraceSink(nullptr);
}
BENCHMARK(BM_ReplayListMove)->Unit(benchmark::kMillisecond);

}  // namespace

// The kit stays up to the end: the process leaves without tearing it down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
