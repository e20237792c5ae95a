/*
 * Gives each test its own engine: a storage directory, the booted modules, a headless application
 * with its stage and, on request, a game. The recorders and the signal listeners write to the
 * fixture's one log, so the order of entries is the order of calls. frame drives the loop by
 * moving the manual clock and then raising the stage's frame event.
 */
#include "GameFixture.h"

#include "tests/engine/core/EngineBoot.h"

#include <cstdlib>

#include "engine/core/Boot.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/debug/Boot.h"
#include "engine/graphics/Boot.h"
#include "engine/input/Boot.h"
#include "engine/render/Boot.h"
#include "engine/sound/Boot.h"
#include "engine/system/GxSplash.h"
#include "engine/util/Boot.h"
#include "engine/util/SaveBoot.h"
#include "engine/util/SharedObject.h"
#include "platform/app/Boot.h"
#include "platform/assets/Boot.h"
#include "platform/bitmap/Boot.h"
#include "platform/display/Boot.h"
#include "platform/geom/Boot.h"
#include "runtime/Reflect.h"

namespace gxtest {

// Static because the game makes these two from their class, so no pointer can be handed to
// construct as with the other recorders.
Log* RecTray::log = nullptr;
Log* RecState::log = nullptr;
int32_t RecState::made = 0;

GX_DEFINE_CLASS(RecBitmap, "test.RecBitmap") {}
GX_DEFINE_CLASS(RecCameras, "test.RecCameras") {}
GX_DEFINE_CLASS(RecSound, "test.RecSound") {}
GX_DEFINE_CLASS(RecInput, "test.RecInput") { c.implements<gx::IGxInputManager>(); }
GX_DEFINE_CLASS(RecPlugin, "test.RecPlugin") {}
GX_DEFINE_CLASS(RecTray, "test.RecTray") {}
GX_DEFINE_CLASS(RecState, "test.RecState") {}

void GameTest::SetUp() {
  if (const char* old = std::getenv("GX_STORAGE_DIR")) savedStorageEnv = old;
  // The process id keeps test programs that run at the same time out of one another's directory.
  storage = std::filesystem::temp_directory_path() / ("gx_game_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(storage);
  setenv("GX_STORAGE_DIR", storage.c_str(), 1);
  gxtest::bootEngineForTests();
  RecTray::log = &log;
  RecState::log = &log;
  // Restarts the serials, so the first state made is S1 in every test.
  RecState::made = 0;
  app = openApplication();
  stage = platform::Lib::start(app);
}

rt::Ref<platform::Application> GameTest::openApplication() {
  auto headless = platform::Application::createHeadless();
  headless->createWindow(platform::WindowAttributes());
  return headless;
}

void GameTest::TearDown() {
  // The reverse of SetUp: stage and game go before the engine reset, the files only after it, and
  // the environment variable last.
  platform::Lib::reset();
  game = nullptr;
  stage = nullptr;
  app = nullptr;
  gxtest::resetEngineForTests();
  std::filesystem::remove_all(storage);
  if (savedStorageEnv) setenv("GX_STORAGE_DIR", savedStorageEnv->c_str(), 1);
  else unsetenv("GX_STORAGE_DIR");
}

rt::Ref<gx::GxGame> GameTest::makeGame(const GameOptions& o) {
  if (o.record) {
    gx::GxG::bitmap = rt::New<RecBitmap>(&log);
    gx::GxG::cameras = rt::New<RecCameras>(&log);
  }
  game = rt::New<gx::GxGame>(o.width, o.height, rt::classValueOf<RecState>(), o.zoom, o.updateRate, o.drawRate,
                             o.skipSplash, false);
  if (o.record) {
    gx::GxG::sound = rt::New<RecSound>(&log);
    gx::GxG::inputs->add(rt::New<RecInput>(&log));
    gx::GxG::plugins->add(rt::New<RecPlugin>(&log));
    // Set after construction but before addChild, so the class is in place when the game joins the
    // stage.
    game->_customSoundTray = rt::classValueOf<RecTray>();
  }
  if (o.addToStage) platform::Lib::get_current()->addChild(game);
  return game;
}

void GameTest::logSignals() {
  auto& s = *gx::GxG::signals;
  auto on = [&](const rt::Ref<gx::GxBaseSignal>& signal, std::string name) {
    // name is captured by value because the parameter is gone by the time the signal fires.
    signal->add(rt::fn([this, name](rt::Args) {
      log.push_back(name);
      return rt::Value();
    }));
  };
  on(s.preStateSwitch, "preStateSwitch");
  on(s.postStateSwitch, "postStateSwitch");
  on(s.preStateCreate, "preStateCreate");
  on(s.gameResized, "gameResized");
  on(s.preGameReset, "preGameReset");
  on(s.postGameReset, "postGameReset");
  on(s.preGameStart, "preGameStart");
  on(s.postGameStart, "postGameStart");
  on(s.preUpdate, "preUpdate");
  on(s.postUpdate, "postUpdate");
  on(s.preDraw, "preDraw");
  on(s.postDraw, "postDraw");
  on(s.focusGained, "focusGained");
  on(s.focusLost, "focusLost");
}

void GameTest::frame(double ms) {
  // The clock goes first, so the frame event sees the new time.
  clock().advance(ms);
  stage->onEnterFrame();
}

Log GameTest::from(const std::string& prefix) const {
  // rfind from position 0 can only match at the start, so this is a prefix test. With S2 the
  // result runs from the first S2 entry to the end, whatever follows it.
  for (size_t i = 0; i < log.size(); ++i)
    if (log[i].rfind(prefix, 0) == 0) return Log(log.begin() + long(i), log.end());
  return {};
}

size_t GameTest::count(const std::string& entry) const {
  size_t n = 0;
  // The comparison adds 0 or 1, and the whole entry must match, not just a prefix.
  for (const auto& e : log) n += e == entry;
  return n;
}

}  // namespace gxtest
