// The front screens' costs: building sprite-font rows as a song list does
// (100 bold rows of 20 characters in one frame: ms, and heap allocations per
// glyph; the aim is under 10 ms), and the main menu from its creation to
// its first frame, headless (ms; the aim is within two frames at the 120
// cap, 16.7 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/util/GxSave.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/TolvaEngineData.h"
#include "game/screens/Alphabet.h"
#include "game/screens/MainMenuState.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "testing/AllocCounter.h"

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
    gx::GxG::save->bind(rt::Value(std::string("bopline")), rt::Value(std::string("oakbiscuit77")));
    game::TolvaEngineData::initSave();
    game::PlayerSettings::init();
  }
};

// Kept to the end of the process: tearing the kit down after the other
// statics are gone would crash the exit.
World& world() {
  static World* w = new World;
  return *w;
}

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

GX_DEFINE_CLASS(BenchMain, "bench.ScreensBenchMain") { c.implements<game::IMain>(); }

}  // namespace

// The kit stays up to the end: the process leaves without tearing it down.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::fflush(stdout);
  std::_Exit(0);
}
