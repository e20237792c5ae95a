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

void OverlayTest::SetUp() {
  DebugTest::SetUp();
  overlay = rt::New<gx::GxDebugger>();
  root().addChild(overlay);
  gx::GxG::debugger->visible = true;
}

void OverlayTest::TearDown() {
  if (window) {
    window->destroy();
    // The base's own parts and listeners, which the window's destroy leaves.
    window->Window::destroy();
    window = nullptr;
  }
  DebugTest::TearDown();
}

gx::Interaction& OverlayTest::open() {
  window = rt::New<gx::Interaction>(overlay);
  return *window;
}

rt::Ref<gx::GxSprite> OverlayTest::sprite(double x, double y, int32_t size) {
  auto s = rt::New<gx::GxSprite>(x, y);
  s->makeGraphic(size, size);
  return s;
}

}  // namespace gxtest
