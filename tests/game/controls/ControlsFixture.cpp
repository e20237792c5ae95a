/*
 * Drives the game's input by hand for the controls tests. SetUp makes the game before it binds the
 * save, then counts the files opened for writing. Key events go to the stage and show in the
 * actions once frame() has stepped the game, while plug() and unplug() hand the polled controller
 * events straight to the input kit. bindings() and savedNames() turn the outcome into text a test
 * can compare.
 */
#include "ControlsFixture.h"

#include "engine/core/GxG.h"
#include "platform/display/GameInput.h"
#include "platform/display/InputEvents.h"
#include "platform/storage/AtomicWrite.h"

namespace gametest {

void ControlsTest::SetUp() {
  DataTest::SetUp();
  gxtest::GameOptions o;
  o.record = false;
  makeGame(o);
  bindSave();
  // The hook answers false at each step, since it is here to count opens and not to make a write
  // fail.
  platform::setWriteFailureHook([this](platform::WriteStep step) {
    if (step == platform::WriteStep::Open) ++flushes;
    return false;
  });
  game->ticks = 16;
}

void ControlsTest::key(bool down, int32_t code) {
  // Only A to Z carry a character code: W sends 87 twice, ENTER sends 0 and 13.
  stage->dispatchEvent(rt::New<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN
                                                             : platform::KeyboardEvent::KEY_UP,
                                                        true, false, code >= 'A' && code <= 'Z' ? code : 0, code));
}

void ControlsTest::frame() {
  game->step();
  // The tick moves after the step, so answers read next are worked out from the new key state.
  game->ticks += 16;
}

int32_t ControlsTest::plug(const std::string& name) {
  const int32_t device = os().addController(name);
  std::vector<platform::ControllerEvent> events;
  os().pollControllers(events);
  for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
  return device;
}

void ControlsTest::unplug(int32_t device) {
  os().removeController(device);
  std::vector<platform::ControllerEvent> events;
  os().pollControllers(events);
  for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
}

std::vector<std::string> ControlsTest::bindings(const gx::GxAction& action) {
  std::vector<std::string> out;
  if (!action.inputs) return out;
  for (const auto& b : *action.inputs) {
    // Whatever is not a key is written as a pad button.
    if (b->device == gx::GxInputDevice::KEYBOARD) out.push_back("K" + std::to_string(b->inputID));
    else out.push_back("G" + std::to_string(b->deviceID) + ":" + std::to_string(b->inputID));
  }
  return out;
}

std::vector<std::string> ControlsTest::savedNames() {
  std::vector<std::string> out;
  for (const char* k : {"upBind", "downBind", "leftBind", "rightBind", "killBind", "gpupBind", "gpdownBind",
                        "gpleftBind", "gprightBind"})
    out.push_back(bindSave().get(k).toString());
  return out;
}

}  // namespace gametest
