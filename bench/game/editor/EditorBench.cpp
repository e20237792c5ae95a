// The chart editor's hot spots: the grid rebuild of one section holding 400
// notes with tails (µs per call; the aim is under 2 ms), and the autosave of a
// 5 000-note chart, its text written and the slot flushed (µs per call; it
// runs after every placed note).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/editor/ChartingState.h"
#include "game/play/PlayState.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace {

// Every manifest entry under its library-qualified id, as the program's
// asset catalogue registers them (paths relative to the project root).
void registerContent() {
  auto readFile = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  };
  rt::Value inventory = platform::JsonReader::parse(readFile("content/inventory.json"));
  auto* libraries = rt::field(inventory, "libraries").as<rt::Array>();
  for (const rt::Value& lib : libraries->items) {
    const std::string name = lib.toString();
    rt::Value manifest = platform::JsonReader::parse(readFile("manifest/" + name + ".json"));
    for (const rt::Value& a : rt::field(manifest, "assets").as<rt::Array>()->items) {
      const std::string id = rt::field(a, "id").toString();
      platform::Assets::registerFile(name == "default" ? id : name + ":" + id, rt::field(a, "type").toString(),
                                     rt::field(a, "path").toString());
    }
  }
}

// The program's main object as the screens see it: a fixed 120 cap.
class BenchMain : public platform::Sprite, public game::IMain {
  GX_CLASS(BenchMain, platform::Sprite)
 public:
  void construct() { platform::Sprite::construct(); }
  void setFPSCap(double) override {}
  double getFPSCap() override { return 120; }
  void changeFPSColor(gx::GxColor) override {}
  bool get_watermarks() override { return false; }
  bool set_watermarks(bool on) override { return on; }
};

struct World {
  rt::Ref<platform::Application> application;
  rt::Ref<gx::GxGame> game;
  World() {
    if (chdir(GX_SOURCE_DIR) != 0) return;
    app::bootProgram();
    application = platform::Application::createHeadless();
    application->createWindow(platform::WindowAttributes{});
    platform::Lib::start(application);
    platform::Lib::get_current()->addChildAt(rt::New<BenchMain>(), 0);
    rt::setTraceSink([](std::string_view) {});  // creation's diagnostic lines
    game = rt::New<gx::GxGame>(1280, 720, rt::classValueOf<gx::GxState>(), 1.0, 120, 120, true, false);
    platform::Lib::get_current()->addChild(game);
    application->runFrames(2);
    registerContent();
    game::Paths::setCurrentLevel("week0");
  }
};

// Kept to the end of the process: tearing the kit down after the other
// statics are gone would crash the exit.
World& world() {
  static World* w = new World;
  return *w;
}

// sections of 16 steps at 150 bpm (a section is 1 600 ms), notes spread
// over them, every other one with a tail.
rt::Ref<rt::Record> chart(int32_t notes, int32_t sections) {
  std::ostringstream s;
  s << R"({"song": "Bopeebo", "bpm": 150, "speed": 2, "needsVoices": true, "player1": "bf", "player2": "dad",)"
    << R"( "notes": [)";
  const int32_t each = sections ? notes / sections : 0;
  for (int32_t sec = 0; sec < sections; ++sec) {
    s << (sec ? "," : "") << R"({"lengthInSteps": 16, "bpm": 150, "changeBPM": false, "mustHitSection": true,)"
      << R"( "typeOfSection": 0, "altAnim": false, "sectionNotes": [)";
    for (int32_t i = 0; i < each; ++i)
      s << (i ? "," : "") << "[" << sec * 1600 + (i * 1600.0 / each) << "," << i % 8 << "," << (i % 2 ? 150 : 0)
        << "]";
    s << "]}";
  }
  s << "]}";
  rt::Value v = platform::JsonReader::parse(s.str());
  return rt::Ref<rt::Record>(v.as<rt::Record>());
}

rt::Ref<game::ChartingState> editorOn(rt::Ref<rt::Record> song) {
  world();
  game::PlayState::SONG = std::move(song);
  game::ChartingState::lastSection = 0;
  auto e = rt::New<game::ChartingState>();
  e->create();
  return e;
}

// Arg: the notes in the section (0 gives the grid and line alone).
void BM_UpdateGrid400NotesWithTails(benchmark::State& state) {
  auto e = editorOn(chart(int32_t(state.range(0)), 1));
  for (auto _ : state) e->updateGrid();
  state.counters["us/call"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  e->destroy();
}
BENCHMARK(BM_UpdateGrid400NotesWithTails)->Arg(0)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_Autosave5000NoteChart(benchmark::State& state) {
  auto e = editorOn(chart(5000, 100));
  for (auto _ : state) e->autosaveSong();
  state.counters["us/call"] = benchmark::Counter(double(state.iterations()) * 1e-6,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["bytes"] = double(e->chartText().size());
  e->destroy();
}
BENCHMARK(BM_Autosave5000NoteChart)->Unit(benchmark::kMicrosecond);

}  // namespace

GX_DEFINE_CLASS(BenchMain, "bench.editor.BenchMain") { c.implements<game::IMain>(); }

// The kit and the game stay up to the end: the process leaves without
// tearing them down after the other statics are gone.
int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
