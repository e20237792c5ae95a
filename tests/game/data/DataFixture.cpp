/*
 * Gives each data test a freshly reset game and the tools to feed and watch it. SetUp boots the
 * modules on top of the base fixture and installs a logging asset store; TearDown undoes this in
 * roughly the opposite order. Assets are real files under the test's storage folder, and settings
 * go through the engine's own save object, so tests exercise the same reading and writing paths as
 * the game.
 */
#include "DataFixture.h"

#include <fstream>

#include "engine/addons/Boot.h"
#include "engine/core/GxG.h"
#include "engine/tweens/Boot.h"
#include "engine/util/GxSave.h"
#include "engine/util/SharedObject.h"
#include "game/data/Boot.h"
#include "game/play/Boot.h"
#include "platform/assets/Assets.h"
#include "platform/display/Lib.h"
#include "platform/json/Boot.h"
#include "platform/storage/AtomicWrite.h"
#include "widgets/Boot.h"

namespace gametest {

GX_DEFINE_CLASS(RecMain, "test.RecMain") { c.implements<game::IMain>(); }

bool ProbeLog::exists(const std::string& id, const std::string& type) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    probes_.push_back(type + " " + id);
  }
  return game::AssetStore::kit()->exists(id, type);
}

std::optional<std::string> ProbeLog::getText(const std::string& id) { return game::AssetStore::kit()->getText(id); }

// The list is moved out under the lock, so each call returns just the probes logged since the one
// before.
std::vector<std::string> ProbeLog::take() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::move(probes_);
}

void RecMain::setFPSCap(double cap) {
  log->push_back("setFPSCap " + rt::numberToString(cap));
  fps = cap;
}

void RecMain::changeFPSColor(gx::GxColor color) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", unsigned(color.toInt()) & 0xFFFFFFu);
  log->push_back(std::string("color ") + text);
}

void DataTest::SetUp() {
  GameTest::SetUp();
  gx::bootTweens();
  gx::bootAddons();
  gx::resetAddons();
  platform::bootJson();
  widgets::bootWidgets();
  game::bootData();
  game::resetData();
  game::bootPlay();
  game::resetPlay();
  probes = std::make_shared<ProbeLog>();
  game::AssetStore::install(probes);
}

void DataTest::TearDown() {
  // The hook goes first because a test's hook may capture the fixture, which is about to be
  // destroyed.
  platform::setWriteFailureHook(nullptr);
  game::resetPlay();
  game::resetData();
  gx::resetAddons();
  gx::resetTweens();
  main = nullptr;
  GameTest::TearDown();
}

void DataTest::addText(const std::string& id, const std::string& text, const std::string& type) {
  // The counter gives each asset its own file, even when an id is registered again. Binary mode
  // keeps line endings exactly as the test wrote them.
  std::filesystem::path file = storage / ("asset" + std::to_string(files++));
  std::ofstream(file, std::ios::binary) << text;
  platform::Assets::registerFile(id, type, file.string());
}

void DataTest::addAsset(const std::string& id, const std::string& type) { addText(id, "", type); }

RecMain& DataTest::installMain() {
  main = rt::New<RecMain>(&log);
  platform::Lib::get_current()->addChildAt(main, 0);
  return *main;
}

rt::Record& DataTest::bindSave() {
  if (!gx::GxG::save->data) gx::GxG::save->bind(rt::Value("gamedata"));
  return *gx::GxG::save->data;
}

void DataTest::setSetting(const std::string& key, const rt::Value& value) { bindSave().set(key, value); }

rt::Record& DataTest::restartSave() {
  // The flush must come before the reset, or unsaved changes would be forgotten instead of
  // written. destroy then clears the save's data, without which bindSave would skip the new bind.
  gx::SharedObject::flushAll();
  gx::SharedObject::resetForTests();
  gx::GxG::save->destroy();
  return bindSave();
}

void DataTest::removeSetting(const std::string& key) {
  if (gx::GxG::save->data) gx::GxG::save->data->remove(key);
}

}  // namespace gametest
