#pragma once
// SDL's events as the OsEvents the frame loop hands on. Mouse positions are
// scaled from window to drawable pixels; a finger's normalised position
// becomes drawable (stage) pixels, and its (touch device, finger) pair a
// touch point id that stays fixed while it is down. Motion and lift of a
// finger never seen down are dropped; losing the window's focus forgets
// every finger that is down.
#include "platform/app/Backend.h"
#include "platform/app/OsEvent.h"
#include "platform/app/TouchIds.h"

union SDL_Event;

namespace platform {

class SdlEventTranslator {
 public:
  explicit SdlEventTranslator(TouchIds ids = TouchIds()) : touchIds_(std::move(ids)) {}

  // window: the window's size in SDL's coordinates; drawable: its drawable
  // size. False for an event the kit does not take (out is then unspecified).
  bool translate(const SDL_Event& event, Size window, Size drawable, OsEvent& out);

  const TouchIds& touchIds() const { return touchIds_; }

 private:
  bool translateFinger(const SDL_Event& event, Size drawable, OsEvent& out);
  TouchIds touchIds_;
};

}  // namespace platform
