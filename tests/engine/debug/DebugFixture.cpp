#include "tests/engine/debug/DebugFixture.h"

#include "engine/debug/Boot.h"

namespace gxtest {

void DebugTest::SetUp() {
  GameTest::SetUp();
  gx::resetDebug();
  GameOptions o;
  o.record = false;
  makeGame(o);
}

void DebugTest::TearDown() {
  gx::resetDebug();
  GameTest::TearDown();
}

void DebugTest::mouse(T type, double x, double y) {
  platform::OsEvent e;
  e.type = type, e.x = x, e.y = y, e.button = platform::OsEvent::Left;
  stage->onOsEvent(e);
}

// Keys go to the stage as the kit's keyboard events, by kit code.
void DebugTest::key(T type, int32_t keyCode) {
  const char* name = type == T::KeyDown ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP;
  stage->dispatchEvent(rt::New<platform::KeyboardEvent>(name, true, false, 0, keyCode));
}

}  // namespace gxtest
