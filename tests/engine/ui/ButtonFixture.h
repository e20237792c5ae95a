#pragma once
// The button tests run on the game fixture (its stage, GxG.mouse and
// GxG.touches listening on it): pointer events are injected as the platform
// sends them, and a step is the input managers' update followed by the
// button's own.
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/ui/Boot.h"
#include "engine/ui/GxTypedButton.h"
#include "platform/display/InputEvents.h"
#include "tests/engine/core/GameFixture.h"

namespace gxtest {

class ButtonTest : public GameTest {
 protected:
  using T = platform::OsEvent::Type;
  void SetUp() override {
    GameTest::SetUp();
    GameOptions o;
    o.record = false;
    makeGame(o);
    gx::bootUi();
  }
  void os(T type, double x = 0, double y = 0) {
    platform::OsEvent e;
    e.type = type, e.x = x, e.y = y, e.button = platform::OsEvent::Left;
    stage->onOsEvent(e);
  }
  void touch(T type, int32_t id, double x = 0, double y = 0) {
    platform::OsEvent e;
    e.type = type, e.touchId = id, e.x = x, e.y = y;
    stage->onOsEvent(e);
  }
  // Logs the four events of the button as "up", "down", "over", "out".
  void listen(gx::GxTypedButton& b) {
    auto logger = [this](const char* name) {
      return rt::New<rt::Closure>([this, name](rt::Args) {
        events.push_back(name);
        return rt::Value();
      });
    };
    b.onUp->callback = logger("up");
    b.onDown->callback = logger("down");
    b.onOver->callback = logger("over");
    b.onOut->callback = logger("out");
  }
  // The events since the last call, joined by spaces.
  std::string take() {
    std::string out;
    for (const std::string& e : events) out += (out.empty() ? "" : " ") + e;
    events.clear();
    return out;
  }
  void step(gx::GxTypedButton& b) {
    gx::GxG::inputs->update();
    b.update(1.0 / 60);
  }
  std::vector<std::string> events;
};

}  // namespace gxtest
