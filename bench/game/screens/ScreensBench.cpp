// The front screens' costs: building sprite-font rows as a song list does
// (100 bold rows of 20 characters in one frame: ms, and heap allocations per
// glyph; the aim is under 10 ms), and the main menu from its creation to
// its first frame, headless (ms; the aim is within two frames at the 120
// cap, 16.7 ms), its images decoded then or ahead, and one frame at rest. The hit graph of a long song: 4,000 judged notes and 8,000
// key presses drawn, then shown through the three drawings of its sprite
// into 460 x 240 (ms; the aim is 20 ms), spread over the width by the song's
// music as on the results screen, and stacked at x 0 as without one. The
// replay list over 200 replays of 2,000 notes: its creation, which reads
// every file for its row, and one move, which loads the selected one again
// (ms). Free play over 60 songs with three charts of 3,000 notes each: its
// creation on a revisit, the charts kept from a first visit (ms; the aim is
// 100 ms), and on a first visit, which reads all 180 in one pass each into
// the game's form (ms; the aim is 150 ms on two cores), and one selection
// change, whose difficulty estimate reads the selected chart's game form
// (us), beside the estimate alone.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/Boot.h"
#include "bench/game/BenchWorld.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/graphics/ImagesAhead.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "game/data/Ana.h"
#include "game/data/ChartCache.h"
#include "game/data/ChartReader.h"
#include "game/data/Analysis.h"
#include "game/data/DiffCalc.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/Replay.h"
#include "game/data/Song.h"
#include "game/data/TolvaEngineData.h"
#include "game/play/SongSetup.h"
#include "game/screens/Alphabet.h"
#include "game/screens/FreeplayState.h"
#include "game/screens/HitGraph.h"
#include "game/screens/LoadReplayState.h"
#include "game/screens/MainMenuState.h"
#include "game/screens/OFLSprite.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"
#include "tests/game/play/GeneratedSong.h"
#include "tests/game/screens/access/AlphabetAccess.h"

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
    for (auto& r : rows) glyphs += gametest::AlphabetAccess::listOAlphabets(*r).size();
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

// The frame that switches to the main menu, creates it, updates and draws it
// (for callgrind: --toggle-collect='*menuFirstFrame*').
[[gnu::noinline]] void menuFirstFrame(World& w) { w.application->runFrames(1); }

// As the program runs it: the menu's images decoded on the workers while the
// screen before keeps drawing (untimed), then the frame that switches to the
// menu (ms; the aim is 10 M instructions).
void BM_MainMenuFirstFrameImagesAhead(benchmark::State& state) {
  World& w = world();
  const bool waited = gx::GxGame::waitForImagesAhead;
  gx::GxGame::waitForImagesAhead = true;
  game::MainMenuState::firstStart = true;
  for (auto _ : state) {
    state.PauseTiming();
    gx::GxG::switchState(rt::New<game::MainMenuState>());
    w.application->runFrames(1);  // the screen before draws; the decodes start
    while (!gx::ImagesAhead::ready()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.ResumeTiming();
    menuFirstFrame(w);
    state.PauseTiming();
    if (!dynamic_cast<game::MainMenuState*>(gx::GxG::get_state().get())) state.SkipWithError("no switch");
    gx::GxG::switchState(rt::New<gx::GxState>());
    w.application->runFrames(1);
    game::MainMenuState::firstStart = true;
    state.ResumeTiming();
  }
  gx::GxGame::waitForImagesAhead = waited;
}
BENCHMARK(BM_MainMenuFirstFrameImagesAhead)->Unit(benchmark::kMillisecond);

// One frame of the main menu at rest, once its slide-in is over (us, and heap
// allocations per frame; the aim is none).
void BM_MainMenuFrame(benchmark::State& state) {
  World& w = world();
  game::MainMenuState::firstStart = true;
  gx::GxG::switchState(rt::New<game::MainMenuState>());
  w.application->runFrames(300);
  uint64_t allocs = 0;
  for (auto _ : state) {
    const uint64_t before = gxtest::allocationCount();
    w.application->runFrames(1);
    allocs += gxtest::allocationCount() - before;
  }
  state.counters["allocs/frame"] = double(allocs) / double(state.iterations());
  gx::GxG::switchState(rt::New<gx::GxState>());
  w.application->runFrames(1);
  game::MainMenuState::firstStart = true;
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);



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
      ana->add(rt::New<game::Ana>(time + offset + k, rt::newArray({rt::Value(time), rt::Value(i % 4), rt::Value(0)}),
                                  k == 0, kinds[i % 5], i % 4));
  }
  rep->replay()->set("songName", rt::Value("Tutorial"));
  rep->replay()->set("sf", rt::Value(10));
  rep->replay()->set("songNotes", rt::Value(entries));
  rep->replay()->set("songJudgements", rt::Value(judged));
  rep->replay()->set("ana", rt::Value(ana));
  return rep;
}

// The results screen opens over the finished song, whose instrumental is
// still the music (stopped): its length spreads the squares over the width.
// Without a music (or one of no length) every square stands at x 0.
void hitGraphLongSong(benchmark::State& state, bool withMusic) {
  world();
  game::songSetup().rep = longReplay(4000);
  gx::GxG::save->data->set("inputShow", rt::Value(true));
  const rt::Ref<gx::GxSound> before = gx::GxG::sound->music;
  rt::Ref<gx::GxSound> song;
  if (withMusic) {
    song = rt::New<gx::GxSound>();
    song->loadEmbedded(rt::Value(gametest::generatedTrack(152)));  // the last note is at 150.5 s
    gx::GxG::sound->music = song;
  } else {
    gx::GxG::sound->music = nullptr;
  }
  const rt::Array& notes = *game::songSetup().rep->replay()->get("songNotes").as<rt::Array>();
  const rt::Array& judged = *game::songSetup().rep->replay()->get("songJudgements").as<rt::Array>();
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
  gx::GxG::sound->music = before;
  if (song) song->destroy();
  game::songSetup().rep = nullptr;
}
void BM_HitGraphLongSong(benchmark::State& state) { hitGraphLongSong(state, true); }
BENCHMARK(BM_HitGraphLongSong)->Unit(benchmark::kMillisecond);
void BM_HitGraphLongSongNoMusic(benchmark::State& state) { hitGraphLongSong(state, false); }
BENCHMARK(BM_HitGraphLongSongNoMusic)->Unit(benchmark::kMillisecond);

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
    rep->replay()->remove("ana");
    const std::string text = platform::JsonWriter::write(rt::Value(rep->replay()));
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

// Each round switches to a new screen S and runs the frame that makes it
// (the switch, the creation, one update and the draw); the switch away is
// not timed, nor `between` (run before each round). Content is what the
// screen reads, made once for the run; `visits` untimed visits come first.
template <class S, class Content>
void benchScreenCreate(benchmark::State& state, int32_t visits = 0, void (*between)() = nullptr) {
  World& w = world();
  Content content;
  rt::setTraceSink([](std::string_view) {});
  auto visit = [&] {
    gx::GxG::switchState(rt::New<S>());
    w.application->runFrames(1);
  };
  auto leave = [&] {
    gx::GxG::switchState(rt::New<gx::GxState>());
    w.application->runFrames(1);
  };
  for (int32_t i = 0; i < visits; ++i) {
    visit();
    leave();
  }
  for (auto _ : state) {
    if (between) {
      state.PauseTiming();
      between();
      state.ResumeTiming();
    }
    visit();
    state.PauseTiming();
    leave();
    state.ResumeTiming();
  }
  rt::setTraceSink(nullptr);
}

// One selection move of the screen S per round.
template <class S, class Content>
void benchScreenMove(benchmark::State& state) {
  World& w = world();
  Content content;
  rt::setTraceSink([](std::string_view) {});
  gx::GxG::switchState(rt::New<S>());
  w.application->runFrames(1);
  auto* screen = dynamic_cast<S*>(gx::GxG::get_state().get());
  for (auto _ : state) screen->changeSelection(1);
  gx::GxG::switchState(rt::New<gx::GxState>());
  w.application->runFrames(1);
  rt::setTraceSink(nullptr);
}

void BM_ReplayListCreate(benchmark::State& state) { benchScreenCreate<game::LoadReplayState, ReplayFolder>(state); }
BENCHMARK(BM_ReplayListCreate)->Unit(benchmark::kMillisecond);

void BM_ReplayListMove(benchmark::State& state) { benchScreenMove<game::LoadReplayState, ReplayFolder>(state); }
BENCHMARK(BM_ReplayListMove)->Unit(benchmark::kMillisecond);

// A chart of that many notes, 100 ms apart from 1 s, at 150 bpm in
// sections of 16 steps that take turns between the two singers.
std::string benchChart(const std::string& song, int32_t notes) {
  std::ostringstream s;
  s << R"({"song": {"song": ")" << song << R"(", "bpm": 150, "speed": 2, "needsVoices": true, "player1": "bf",)"
    << R"( "player2": "dad", "stage": "stage", "validScore": true, "notes": [)";
  const double sectionMs = 16 * 60000.0 / 150 / 4;
  const int32_t sections = int32_t((1000 + 100.0 * notes) / sectionMs) + 1;
  int32_t next = 0;
  for (int32_t section = 0; section < sections; ++section) {
    s << (section ? "," : "") << R"({"lengthInSteps": 16, "mustHitSection": )" << (section % 2 ? "false" : "true")
      << R"(, "sectionNotes": [)";
    for (bool first = true; next < notes && 1000 + 100.0 * next < (section + 1) * sectionMs; ++next, first = false)
      s << (first ? "" : ",") << "[" << 1000 + 100 * next << "," << (next * 3) % 8 << "," << (next % 5 ? 0 : 300)
        << "]";
    s << "]}";
  }
  s << "]}}";
  return s.str();
}

// A song list of 60 songs, each with its three charts, in a folder of its
// own and registered over the shipped list; the shipped list comes back at
// the end.
class BenchSongList {
 public:
  static constexpr const char* LIST = "assets/data/freeplaySonglist.txt";
  static constexpr int32_t SONGS = 60, NOTES = 3000;

  BenchSongList() : root_(std::filesystem::temp_directory_path() / ("gx-bench-songs-" + std::to_string(::getpid()))) {
    namespace fs = std::filesystem;
    fs::remove_all(root_);
    fs::create_directories(root_);
    std::ostringstream list;
    for (int32_t i = 1; i <= SONGS; ++i) {
      const std::string song = "Bench Song " + std::to_string(i), folder = "bench-song-" + std::to_string(i);
      list << song << ":dad:" << (i % 7) << "\n";
      for (const char* suffix : {"-easy", "", "-hard"}) {
        const std::string id = "assets/data/" + folder + "/" + folder + suffix + ".json";
        const fs::path file = root_ / (folder + suffix + ".json");
        std::ofstream(file) << benchChart(song, NOTES);
        platform::Assets::registerFile(id, platform::AssetType::TEXT, file.string());
        ids_.push_back(id);
      }
    }
    std::ofstream(root_ / "list.txt") << list.str();
    platform::Assets::registerFile(LIST, platform::AssetType::TEXT, (root_ / "list.txt").string());
  }
  ~BenchSongList() {
    for (const std::string& id : ids_) platform::Assets::unregister(id);
    platform::Assets::registerFile(LIST, platform::AssetType::TEXT, LIST);
    std::filesystem::remove_all(root_);
  }

 private:
  std::filesystem::path root_;
  std::vector<std::string> ids_;
};

// A revisit: the charts were read on a first visit before the rounds.
void BM_FreeplayCreate60SongsOf3000Notes(benchmark::State& state) {
  benchScreenCreate<game::FreeplayState, BenchSongList>(state, 1);
}
BENCHMARK(BM_FreeplayCreate60SongsOf3000Notes)->Unit(benchmark::kMillisecond);

// Every round a first visit: no chart kept from before.
void BM_FreeplayFirstVisit60SongsOf3000Notes(benchmark::State& state) {
  benchScreenCreate<game::FreeplayState, BenchSongList>(state, 0, [] { game::ChartCache::clear(); });
}
BENCHMARK(BM_FreeplayFirstVisit60SongsOf3000Notes)->Unit(benchmark::kMillisecond);

void BM_FreeplaySelectionChange(benchmark::State& state) { benchScreenMove<game::FreeplayState, BenchSongList>(state); }
BENCHMARK(BM_FreeplaySelectionChange)->Unit(benchmark::kMicrosecond);

void BM_DiffCalcOneChartOf3000Notes(benchmark::State& state) {
  world();
  const game::ChartReader::Checked chart = game::ChartReader::parse(benchChart("Bench Song", BenchSongList::NOTES), "");
  for (auto _ : state) benchmark::DoNotOptimize(game::DiffCalc::CalculateDiff(*chart.chart));
}
BENCHMARK(BM_DiffCalcOneChartOf3000Notes)->Unit(benchmark::kMicrosecond);

}  // namespace

// The kit stays up to the end: the process leaves without tearing it down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
