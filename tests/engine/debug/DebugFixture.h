#pragma once
// The debugger tests run on the game fixture: a headless stage with the
// game object on it, the facade's front ends, GxG.mouse and the save slot.
// Pointer and key events are injected as the platform sends them.
#include <cstdint>

#include "engine/core/GxG.h"
#include "engine/debug/DebuggerFrontEnd.h"
#include "engine/debug/GxDebugger.h"
#include "engine/debug/interaction/Interaction.h"
#include "engine/render/GxSprite.h"
#include "platform/display/InputEvents.h"
#include "platform/display/Lib.h"
#include "tests/engine/core/GameFixture.h"

namespace gxtest {

class DebugTest : public GameTest {
 protected:
  using T = platform::OsEvent::Type;
  void SetUp() override;
  void TearDown() override;

  void move(double x, double y) { mouse(T::MouseMove, x, y); }
  void press(double x, double y) { mouse(T::MouseDown, x, y); }
  void release(double x, double y) { mouse(T::MouseUp, x, y); }
  void mouse(T type, double x, double y);
  // A key by its kit code (Shift 16, Control 17, Delete 46, letters).
  void key(T type, int32_t keyCode);
  // The root container of the stage.
  platform::Sprite& root() { return *platform::Lib::get_current(); }
};

// The interaction window's tests: the overlay on the root, the debugger
// shown; open() makes the window, which the tear-down destroys whole.
class OverlayTest : public DebugTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  gx::Interaction& open();
  // A size x size sprite at (x, y).
  static rt::Ref<gx::GxSprite> sprite(double x, double y, int32_t size = 20);

  rt::Ref<gx::GxDebugger> overlay;
  rt::Ref<gx::Interaction> window;
};

}  // namespace gxtest
