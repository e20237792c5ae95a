#pragma once
// One event from the operating system, as both backends deliver it. Keys carry
// the SDL scancode, keysym and modifier bits (the headless backend uses the
// same numbers), so one translation serves both.
#include <cstdint>
#include <limits>
#include <string>

namespace platform {

struct OsEvent {
  enum class Type : uint8_t {
    Quit,
    KeyDown,
    KeyUp,
    TextInput,
    MouseMove,
    MouseDown,
    MouseUp,
    MouseWheel,
    MouseLeave,
    MouseEnter,
    FocusGained,
    FocusLost,
    Resized,
    TouchDown,
    TouchMove,
    TouchUp,
  };
  enum Button : uint8_t { Left = 1, Middle = 2, Right = 3 };

  Type type = Type::Quit;
  // When it happened, on the application's elapsedMs() (the game loop's
  // clock). A backend that knows the system's time stamp leaves this unset
  // and gives osTimeMs on its own clock (backendClockMs); the application
  // maps it over when it takes the events. Unset both: the moment the
  // application took it.
  double timeMs = std::numeric_limits<double>::quiet_NaN();
  double osTimeMs = std::numeric_limits<double>::quiet_NaN();
  // Keys.
  int32_t scancode = 0;
  int32_t keysym = 0;
  uint16_t modifiers = 0;
  bool repeat = false;
  // Pointer position in drawable pixels (mouse and touch events).
  double x = 0;
  double y = 0;
  // Touch events: the finger's id, fixed while it is down (TouchIds.h).
  int32_t touchId = 0;
  uint8_t button = 0;
  // Wheel notches: y positive away from the user unless flipped.
  int32_t wheelX = 0;
  int32_t wheelY = 0;
  bool flipped = false;
  // Resized: the new drawable size.
  int32_t width = 0;
  int32_t height = 0;
  // TextInput: UTF-8.
  std::string text;
};

}  // namespace platform
