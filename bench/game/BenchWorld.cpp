/*
 * Builds one world for the game's benchmarks and hands the same one to each caller. The first call
 * moves to the project root, boots the program, opens a headless window, adds the main object and
 * then the game, and runs two frames. Only then are the assets registered: an inventory names the
 * libraries, and each library's manifest lists its files. Binding the save slot comes last and
 * only on request.
 */
#include "bench/game/BenchWorld.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Boot.h"
#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/TolvaEngineData.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/JsonReader.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"

namespace benchgame {

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every manifest entry under its library-qualified id, as the program's
// asset catalogue registers them (paths relative to the project root).
void registerContent() {
  rt::Value inventory = platform::JsonReader::parse(readFile("content/inventory.json"));
  // Points into inventory, which therefore has to stay alive until the loop ends.
  auto* libraries = rt::field(inventory, "libraries").as<rt::Array>();
  for (const rt::Value& lib : libraries->items) {
    const std::string name = lib.toString();
    rt::Value manifest = platform::JsonReader::parse(readFile("manifest/" + name + ".json"));
    for (const rt::Value& a : rt::field(manifest, "assets").as<rt::Array>()->items) {
      const std::string id = rt::field(a, "id").toString();
      // Assets of the default library keep their bare id; others get a prefix, so id "a.png" in
      // library "shared" is registered as "shared:a.png".
      platform::Assets::registerFile(name == "default" ? id : name + ":" + id, rt::field(a, "type").toString(),
                                     rt::field(a, "path").toString());
    }
  }
}

// The program's main object as the screens see it: a fixed 120 cap.
class BenchMain : public platform::Sprite, public game::IMain {
  // The setters store nothing: the cap stays 120 and get_watermarks stays false, whatever a screen
  // sets, so runs remain comparable.
  GX_CLASS(BenchMain, platform::Sprite)
 public:
  void construct() { platform::Sprite::construct(); }
  void setFPSCap(double) override {}
  double getFPSCap() override { return 120; }
  void changeFPSColor(gx::GxColor) override {}
  bool get_watermarks() override { return false; }
  bool set_watermarks(bool on) override { return on; }
};

World* makeWorld(bool bindSave) {
  auto* w = new World;
  // Has to come first, since the content and manifest paths are relative. On failure the world is
  // returned with its application and game still unset.
  if (chdir(GX_SOURCE_DIR) != 0) return w;
  app::bootProgram();
  w->application = platform::Application::createHeadless();
  w->application->createWindow(platform::WindowAttributes{});
  platform::Lib::start(w->application);
  platform::Lib::get_current()->addChildAt(rt::New<BenchMain>(), 0);
  // The sink stays in place after this function, so later trace lines are dropped too.
  rt::setTraceSink([](std::string_view) {});  // creation's diagnostic lines
  w->game = rt::New<gx::GxGame>(1280, 720, rt::classValueOf<gx::GxState>(), 1.0, 120, 120, true, false);
  platform::Lib::get_current()->addChild(w->game);
  w->application->runFrames(2);
  registerContent();
  game::Paths::setCurrentLevel("week0");
  if (bindSave) {
    // Bound before initSave so that the defaults go into this slot.
    gx::GxG::save->bind(rt::Value(std::string("bopline")), rt::Value(std::string("oakbiscuit77")));
    game::TolvaEngineData::initSave();
    game::PlayerSettings::init();
  }
  return w;
}

}  // namespace

World& world(bool bindSave) {
  // bindSave counts on the first call only: world(true) after world() returns the existing world
  // with no slot bound here.
  static World* w = makeWorld(bindSave);
  return *w;
}

}  // namespace benchgame

GX_DEFINE_CLASS(benchgame::BenchMain, "bench.BenchMain") { c.implements<game::IMain>(); }
