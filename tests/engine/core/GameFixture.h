#pragma once
// The game object's tests: every module booted, a headless application with
// its stage and manual clock, and recording stand-ins for the front ends the
// loop calls, all writing one call log.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/game/GxGame.h"
#include "engine/core/GxState.h"
#include "engine/core/IGxInputManager.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/system/GxSoundTray.h"
#include "engine/sound/SoundFrontEnd.h"
#include "platform/app/Application.h"
#include "platform/app/HeadlessBackend.h"
#include "platform/display/Lib.h"

namespace gxtest {

using Log = std::vector<std::string>;

class RecBitmap : public gx::BitmapFrontEnd {
  GX_CLASS(RecBitmap, gx::BitmapFrontEnd)
 public:
  Log* log = nullptr;
  void construct(Log* l = nullptr) { log = l; }
  void reset() override { log->push_back("bitmap.reset"); }
  void clearCache() override { log->push_back("bitmap.clearCache"); }
  void onContext() override { log->push_back("bitmap.onContext"); }
  void onAssetsReload(const rt::Value&) override { log->push_back("bitmap.onAssetsReload"); }
};

class RecCameras : public gx::CameraFrontEnd {
  GX_CLASS(RecCameras, gx::CameraFrontEnd)
 public:
  Log* log = nullptr;
  void construct(Log* l = nullptr) {
    gx::CameraFrontEnd::construct();
    log = l;
  }
  void reset(rt::Ref<gx::GxCamera> c) override {
    log->push_back("cameras.reset");
    gx::CameraFrontEnd::reset(c);
  }
  void resize() override { log->push_back("cameras.resize"); }
  void update(double) override { log->push_back("cameras.update"); }
  void lock() override { log->push_back("cameras.lock"); }
  void render() override { log->push_back("cameras.render"); }
  void unlock() override { log->push_back("cameras.unlock"); }
};

class RecSound : public gx::SoundFrontEnd {
  GX_CLASS(RecSound, gx::SoundFrontEnd)
 public:
  Log* log = nullptr;
  void construct(Log* l = nullptr) {
    gx::SoundFrontEnd::construct();
    log = l;
  }
  void update(double) override { log->push_back("sound.update"); }
  void destroy(bool force) override { log->push_back(force ? "sound.destroy(true)" : "sound.destroy(false)"); }
  void onFocus() override { log->push_back("sound.onFocus"); }
  void onFocusLost() override { log->push_back("sound.onFocusLost"); }
};

class RecInput : public rt::Object, public gx::IGxInputManager {
  GX_CLASS(RecInput, rt::Object)
 public:
  Log* log = nullptr;
  void construct(Log* l = nullptr) { log = l; }
  void destroy() override { log->push_back("input.destroy"); }
  void reset() override { log->push_back("input.reset"); }
  void update() override { log->push_back("input.update"); }
  void onFocus() override { log->push_back("input.onFocus"); }
  void onFocusLost() override { log->push_back("input.onFocusLost"); }
};

class RecPlugin : public gx::GxBasic {
  GX_CLASS(RecPlugin, gx::GxBasic)
 public:
  Log* log = nullptr;
  void construct(Log* l = nullptr) {
    gx::GxBasic::construct();
    log = l;
  }
  void update(double) override { log->push_back("plugin.update"); }
  void draw() override { log->push_back("plugin.draw"); }
};

class RecTray : public gx::GxSoundTray {
  GX_CLASS(RecTray, gx::GxSoundTray)
 public:
  static Log* log;
  void construct() { gx::GxSoundTray::construct(); }
  void update(double ms) override { log->push_back("tray.update " + std::to_string(int(ms))); }
  void screenCenter() override { log->push_back("tray.screenCenter"); }
};

// A state that logs its life; the log is set through the static before the
// game creates it by class.
class RecState : public gx::GxState {
  GX_CLASS(RecState, gx::GxState)
 public:
  static Log* log;
  static int32_t made;
  int32_t serial = 0;
  void construct() {
    gx::GxState::construct();
    serial = ++made;
  }
  std::string tag() const { return "S" + std::to_string(serial); }
  void create() override { log->push_back(tag() + ".create"); }
  void update(double elapsed) override {
    log->push_back(tag() + ".update");
    gx::GxState::update(elapsed);
  }
  void draw() override {
    log->push_back(tag() + ".draw");
    gx::GxState::draw();
  }
  void destroy() override {
    log->push_back(tag() + ".destroy");
    gx::GxState::destroy();
  }
  void onFocus() override { log->push_back(tag() + ".onFocus"); }
  void onFocusLost() override { log->push_back(tag() + ".onFocusLost"); }
  void onResize(int32_t w, int32_t h) override {
    log->push_back(tag() + ".onResize " + std::to_string(w) + "x" + std::to_string(h));
  }
};

struct GameOptions {
  int32_t width = 1280, height = 720;
  double zoom = 1.0;
  int32_t updateRate = 60, drawRate = 60;
  bool skipSplash = true;
  bool record = true;        // install the recording front ends
  bool addToStage = true;
};

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The application and its window: headless unless a test needs a real one.
  virtual rt::Ref<platform::Application> openApplication();

  // Makes the game object (and adds it to the root container).
  rt::Ref<gx::GxGame> makeGame(const GameOptions& o = GameOptions());
  // Logs every engine signal by name.
  void logSignals();
  // One frame of ms milliseconds through the kit's frame event.
  void frame(double ms);
  platform::HeadlessBackend& os() { return *app->headless(); }
  platform::ManualClock& clock() { return *app->manualClock(); }
  // The log from the first entry with the prefix on (empty when none).
  Log from(const std::string& prefix) const;
  size_t count(const std::string& entry) const;

  Log log;
  rt::Ref<platform::Application> app;
  rt::Ref<platform::Stage> stage;
  rt::Ref<gx::GxGame> game;
  std::filesystem::path storage;
  std::optional<std::string> savedStorageEnv;
};

}  // namespace gxtest
