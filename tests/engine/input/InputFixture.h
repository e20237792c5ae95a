#pragma once
// The input tests run on the game fixture: a headless application with its
// stage, the game object, and the facade's managers (GxG.keys, GxG.mouse)
// listening on the stage. Events are injected on the stage or queued on the
// headless backend; steps are the game object's own.
#include "platform/display/InputEvents.h"
#include "tests/engine/core/GameFixture.h"

namespace gxtest {

class InputTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GameOptions o;
    o.record = false;
    makeGame(o);
  }
  // One key event through the stage's dispatch, as the platform sends it.
  void key(bool down, int32_t keyCode, int32_t charCode = 0) {
    stage->dispatchEvent(rt::New<platform::KeyboardEvent>(down ? platform::KeyboardEvent::KEY_DOWN
                                                               : platform::KeyboardEvent::KEY_UP,
                                                          true, false, charCode, keyCode));
  }
  void down(int32_t keyCode) { key(true, keyCode, keyCode >= 'A' && keyCode <= 'Z' ? keyCode : 0); }
  void up(int32_t keyCode) { key(false, keyCode, keyCode >= 'A' && keyCode <= 'Z' ? keyCode : 0); }
  // One update step of the game object (the input managers first).
  void step() { game->step(); }
};

}  // namespace gxtest
