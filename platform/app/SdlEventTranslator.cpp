/*
 * Turns one SDL event at a time into an OsEvent and answers false for an event it does not pass
 * on. translate picks the case by event type and fills just the fields that case needs, so the
 * others keep what the caller left in them. Finger events go on to translateFinger, which relies
 * on touchIds_ having been told of the press before it can name a motion or a lift.
 */
#include "platform/app/SdlEventTranslator.h"

#include <SDL.h>

namespace platform {

bool SdlEventTranslator::translateFinger(const SDL_Event& e, Size drawable, OsEvent& o) {
  const SDL_TouchFingerEvent& f = e.tfinger;
  std::optional<int32_t> id;
  switch (e.type) {
    case SDL_FINGERDOWN:
      o.type = OsEvent::Type::TouchDown;
      id = touchIds_.press(f.touchId, f.fingerId);
      break;
    case SDL_FINGERMOTION:
      o.type = OsEvent::Type::TouchMove;
      id = touchIds_.find(f.touchId, f.fingerId);
      break;
    // Stands for SDL_FINGERUP, the one type left of the three that translate passes here.
    default:
      o.type = OsEvent::Type::TouchUp;
      id = touchIds_.release(f.touchId, f.fingerId);
      break;
  }
  if (!id) return false;  // a finger this layer never saw go down
  o.touchId = *id;
  // The position is a fraction of the window, so it needs no sx or sy: 0.5 on a drawable 1600 wide
  // gives 800.
  o.x = double(f.x) * drawable.width;
  o.y = double(f.y) * drawable.height;
  return true;
}

bool SdlEventTranslator::translate(const SDL_Event& e, Size win, Size draw, OsEvent& o) {
  // An 800 wide window with a 1600 wide drawable gives 2.0, so a mouse x of 100 becomes 200. A
  // zero window size falls back to 1.0 instead of dividing by zero.
  double sx = win.width > 0 ? double(draw.width) / win.width : 1.0;
  double sy = win.height > 0 ? double(draw.height) / win.height : 1.0;
  switch (e.type) {
    case SDL_QUIT:
      o.type = OsEvent::Type::Quit;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      o.type = e.type == SDL_KEYDOWN ? OsEvent::Type::KeyDown : OsEvent::Type::KeyUp;
      o.scancode = int32_t(e.key.keysym.scancode);
      o.keysym = int32_t(e.key.keysym.sym);
      o.modifiers = e.key.keysym.mod;
      o.repeat = e.key.repeat != 0;
      return true;
    case SDL_TEXTINPUT:
      o.type = OsEvent::Type::TextInput;
      o.text = e.text.text;
      return true;
    case SDL_MOUSEMOTION:
      o.type = OsEvent::Type::MouseMove;
      o.x = e.motion.x * sx;
      o.y = e.motion.y * sy;
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Other buttons leave here before o is written, so the last branch of the choice below can
      // only mean the right button.
      if (e.button.button != SDL_BUTTON_LEFT && e.button.button != SDL_BUTTON_MIDDLE &&
          e.button.button != SDL_BUTTON_RIGHT)
        return false;
      o.type = e.type == SDL_MOUSEBUTTONDOWN ? OsEvent::Type::MouseDown : OsEvent::Type::MouseUp;
      o.button = e.button.button == SDL_BUTTON_LEFT     ? OsEvent::Left
                 : e.button.button == SDL_BUTTON_MIDDLE ? OsEvent::Middle
                                                        : OsEvent::Right;
      o.x = e.button.x * sx;
      o.y = e.button.y * sy;
      return true;
    case SDL_MOUSEWHEEL:
      o.type = OsEvent::Type::MouseWheel;
      o.wheelX = e.wheel.x;
      o.wheelY = e.wheel.y;
      // The wheel amounts keep SDL's sign; the reader of the event has to apply the flip.
      o.flipped = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      return translateFinger(e, draw, o);
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: o.type = OsEvent::Type::FocusGained; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // The engine retires its touches on focus loss; lifts that follow
          // are then for fingers nobody tracks.
          touchIds_.clear();
          o.type = OsEvent::Type::FocusLost;
          return true;
        case SDL_WINDOWEVENT_LEAVE: o.type = OsEvent::Type::MouseLeave; return true;
        case SDL_WINDOWEVENT_ENTER: o.type = OsEvent::Type::MouseEnter; return true;
        default: return false;  // sizes are polled by the application after each pump
      }
    default:
      return false;
  }
}

}  // namespace platform
