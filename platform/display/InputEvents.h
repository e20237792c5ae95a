#pragma once
// The input events of the stage: keys, text, the mouse, touches, full screen.
#include <limits>

#include "platform/display/Event.h"

namespace platform {

class KeyboardEvent : public Event {
  GX_CLASS(KeyboardEvent, Event)
 public:
  static const char* const KEY_DOWN;
  static const char* const KEY_UP;
  int32_t charCode = 0;
  int32_t keyCode = 0;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  void construct(std::string type0, bool bubbles0 = true, bool cancelable0 = false, int32_t charCode0 = 0,
                 int32_t keyCode0 = 0, bool ctrl = false, bool alt = false, bool shift = false) {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    charCode = charCode0, keyCode = keyCode0, ctrlKey = ctrl, altKey = alt, shiftKey = shift;
  }
  // When the key went down or up, on the game loop's clock
  // (Application::elapsedMs, SoundMixer::eventClockMs); NaN for an event
  // made by code, which readers take as "now".
  double timeMs() const { return timeMs_; }
  void setTimeMs(double timeMs) { timeMs_ = timeMs; }

 private:
  double timeMs_ = std::numeric_limits<double>::quiet_NaN();
};

// "textInput": the UTF-8 text a key press (or an input method) produced.
class TextEvent : public Event {
  GX_CLASS(TextEvent, Event)
 public:
  static const char* const TEXT_INPUT;
  std::string text;
  void construct(std::string type0, bool bubbles0 = true, bool cancelable0 = false, std::string text0 = "") {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    text = std::move(text0);
  }
};

class MouseEvent : public Event {
  GX_CLASS(MouseEvent, Event)
 public:
  static const char* const MOUSE_DOWN;
  static const char* const MOUSE_UP;
  static const char* const MIDDLE_MOUSE_DOWN;
  static const char* const MIDDLE_MOUSE_UP;
  static const char* const RIGHT_MOUSE_DOWN;
  static const char* const RIGHT_MOUSE_UP;
  static const char* const MOUSE_MOVE;
  static const char* const MOUSE_OVER;
  static const char* const MOUSE_OUT;
  static const char* const MOUSE_WHEEL;
  double stageX = 0;
  double stageY = 0;
  double localX = 0;
  double localY = 0;
  bool buttonDown = false;
  bool ctrlKey = false;
  bool altKey = false;
  bool shiftKey = false;
  // Wheel notches: positive away from the user.
  int32_t delta = 0;
  void construct(std::string type0, bool bubbles0 = true, bool cancelable0 = false, double localX0 = 0,
                 double localY0 = 0, bool buttonDown0 = false, int32_t delta0 = 0) {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    localX = localX0, localY = localY0, buttonDown = buttonDown0, delta = delta0;
  }
};

// "touchBegin", "touchMove", "touchEnd": one contact, sent to the stage.
// touchPointID is unique among the contacts that are down; the position is
// in stage pixels.
class TouchEvent : public Event {
  GX_CLASS(TouchEvent, Event)
 public:
  static const char* const TOUCH_BEGIN;
  static const char* const TOUCH_MOVE;
  static const char* const TOUCH_END;
  int32_t touchPointID = 0;
  double stageX = 0;
  double stageY = 0;
  void construct(std::string type0, bool bubbles0 = true, bool cancelable0 = false, int32_t touchPointID0 = 0,
                 double stageX0 = 0, double stageY0 = 0) {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    touchPointID = touchPointID0, stageX = stageX0, stageY = stageY0;
  }
};

class FullScreenEvent : public Event {
  GX_CLASS(FullScreenEvent, Event)
 public:
  static const char* const FULL_SCREEN;
  bool fullScreen = false;
  bool interactive = false;
  void construct(std::string type0, bool bubbles0 = false, bool cancelable0 = false, bool fullScreen0 = false,
                 bool interactive0 = false) {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    fullScreen = fullScreen0, interactive = interactive0;
  }
};

}  // namespace platform
