#pragma once
// The game data tests: the engine booted with a headless stage (the game
// object's fixture), the game data module booted and reset, an asset store
// that logs every existence test, files registered in the kit's registry, a
// recording main object at the root container's first child, settings in a
// bound save slot, and the play state's statics reset.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "game/data/AssetStore.h"
#include "game/data/IMain.h"
#include "platform/assets/Assets.h"
#include "platform/display/DisplayObjectContainer.h"
#include "runtime/Diagnostics.h"
#include "tests/engine/core/GameFixture.h"

namespace gametest {

// Forwards to the kit's registry; logs each existence test as "TYPE id".
class ProbeLog : public game::AssetStore {
 public:
  bool exists(const std::string& id, const std::string& type) override;
  std::optional<std::string> getText(const std::string& id) override;
  std::vector<std::string> take();

 private:
  std::mutex mutex_;
  std::vector<std::string> probes_;
};

// Logs "setFPSCap <cap>", "color <rrggbb>" and "toggleFPS <true|false>"; the
// cap in force is the last set.
class RecMain : public platform::Sprite, public game::IMain {
  GX_CLASS(RecMain, platform::Sprite)
 public:
  gxtest::Log* log = nullptr;
  double fps = 60;
  bool watermarks = false;
  void construct(gxtest::Log* l = nullptr) {
    platform::Sprite::construct();
    log = l;
  }
  void setFPSCap(double cap) override;
  double getFPSCap() override { return fps; }
  void changeFPSColor(gx::GxColor color) override;
  void toggleFPS(bool visible) override { log->push_back(std::string("toggleFPS ") + (visible ? "true" : "false")); }
  bool get_watermarks() override { return watermarks; }
  bool set_watermarks(bool on) override { return watermarks = on; }
};

class DataTest : public gxtest::GameTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An asset of that type with the text (written to a file of its own).
  void addText(const std::string& id, const std::string& text, const std::string& type = "TEXT");
  // An asset that exists without content.
  void addAsset(const std::string& id, const std::string& type);
  // The recording main object as the root container's first child.
  RecMain& installMain();
  // Binds the engine's save slot to the game's slot (once).
  rt::Record& bindSave();
  void setSetting(const std::string& key, const rt::Value& value);
  void removeSetting(const std::string& key);
  // A second run: the exit flush, every store forgotten, the slot bound
  // again (so its data is read from the file).
  rt::Record& restartSave();
  // The diagnostic lines written while the body runs.
  template <class F>
  std::vector<std::string> traced(F body) {
    std::vector<std::string> lines;
    rt::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
    body();
    rt::setTraceSink(nullptr);
    return lines;
  }

  std::shared_ptr<ProbeLog> probes;
  rt::Ref<RecMain> main;
  int files = 0;
};

}  // namespace gametest
