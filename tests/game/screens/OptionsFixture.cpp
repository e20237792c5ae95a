/*
 * Drives the options screen through key, pad and mouse events and reads the outcome back from its
 * rows and from the save file. The order of set-up matters: shared objects are reset before the
 * save is bound, the defaults follow, and the write counter goes in last, so it counts later saves
 * alone. The list helpers move down from the current selection, so a row index holds only when the
 * first row is selected.
 */
#include "tests/game/screens/OptionsFixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GxG.h"
#include "engine/util/GxSave.h"
#include "engine/util/SharedObject.h"
#include "engine/util/Unserializer.h"
#include "game/data/KeyBinds.h"
#include "game/data/TolvaEngineData.h"
#include "platform/app/OsEvent.h"
#include "platform/display/GameInput.h"
#include "platform/storage/ApplicationStorage.h"
#include "platform/storage/AtomicWrite.h"
#include "tests/game/screens/access/AlphabetAccess.h"
#include "tests/game/screens/access/OptionsMenuAccess.h"

using gametest::AlphabetAccess;
using gametest::OptionsMenuAccess;

namespace gametest {

void OptionsTest::SetUp() {
  ScreensTest::SetUp();
  // A first run: no store kept from another test, no file, then the
  // title screen's set-up of the settings.
  gx::SharedObject::resetForTests();
  gx::GxG::save->bind(rt::Value(std::string("bopline")), rt::Value(std::string("oakbiscuit77")));
  game::TolvaEngineData::initSave();
  game::KeyBinds::gamepad = false;
  // Counting at Open gives one per save, however many steps the save goes through. The false
  // answer reports no failure, so the write goes ahead.
  platform::setWriteFailureHook([this](platform::WriteStep step) {
    if (step == platform::WriteStep::Open) ++writes;
    return false;
  });
}

game::OptionsMenu* OptionsTest::options() { return enter(rt::New<game::OptionsMenu>()); }

void OptionsTest::openCategory(int32_t index) {
  for (int32_t i = 0; i < index; ++i) tap(gx::GxKey::DOWN);
  tap(gx::GxKey::ENTER);
}

void OptionsTest::selectRow(int32_t index) {
  for (int32_t i = 0; i < index; ++i) tap(gx::GxKey::DOWN);
}

void OptionsTest::hold(int32_t code, int steps) {
  // The release is not followed by a step, so a test that needs the screen to see it must step
  // again itself.
  key(true, code);
  for (int i = 0; i < steps; ++i) step();
  key(false, code);
}

int32_t OptionsTest::plugPad() {
  const int32_t device = os().addController("XInput Controller");
  std::vector<platform::ControllerEvent> events;
  os().pollControllers(events);
  for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
  return device;
}

void OptionsTest::padTap(int32_t device, int32_t button) {
  // Press and release are each polled and stepped, so the screen meets them in separate updates.
  for (bool down : {true, false}) {
    os().queueControllerButton(device, button, down);
    std::vector<platform::ControllerEvent> events;
    os().pollControllers(events);
    for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
    step();
  }
}

void OptionsTest::mouse(double x, double y, int button) {
  platform::OsEvent e;
  // The sign picks the event: 1 presses, -1 releases, 0 moves.
  e.type = button > 0 ? platform::OsEvent::Type::MouseDown
                      : button < 0 ? platform::OsEvent::Type::MouseUp : platform::OsEvent::Type::MouseMove;
  e.x = x, e.y = y;
  e.button = platform::OsEvent::Left;
  stage->onOsEvent(e);
}

rt::Ref<rt::Record> OptionsTest::onDisk() {
  const std::string file = platform::applicationStorageDirectory() + "/oakbiscuit77/bopline.sol";
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  std::ostringstream text;
  text << in.rdbuf();
  rt::Value v = gx::Unserializer::run(text.str());
  return rt::Ref<rt::Record>(v.as<rt::Record>());
}

std::vector<std::string> OptionsTest::rowTexts(game::OptionsMenu& menu) {
  std::vector<std::string> texts;
  // Members that are not Alphabet rows are skipped.
  for (const auto& m : *OptionsMenuAccess::grpControls(menu)->members)
    if (auto* row = dynamic_cast<game::Alphabet*>(m.get())) texts.push_back(AlphabetAccess::text(*row));
  return texts;
}

}  // namespace gametest
