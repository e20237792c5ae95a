#pragma once
// SDL's game controllers as OS events. Only a device that SDL opens as a game
// controller (its built-in database, or the mappings SDL's own environment
// setting adds) is reported; plain joysticks are not. Face buttons are
// positional: button 0 is always the bottom face button, whatever the pad
// prints on it.
#include <cstdint>
#include <map>

#include "platform/app/ControllerEvent.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {

class SdlControllers {
 public:
  SdlControllers() = default;
  ~SdlControllers() { close(); }
  SdlControllers(const SdlControllers&) = delete;
  SdlControllers& operator=(const SdlControllers&) = delete;

  // Starts SDL's game-controller subsystem; false (with nothing open) when
  // SDL refuses it. Controllers present now arrive as added events.
  bool open();
  void close();
  // Turns one SDL event into a controller event; false for any other event
  // and for what is not reported (extra buttons, unknown devices).
  bool translate(const SDL_Event& event, ControllerEvent& out);

 private:
  bool addDevice(int32_t deviceIndex, ControllerEvent& out);
  bool removeDevice(int32_t instance, ControllerEvent& out);
  bool initialised_ = false;
  std::map<int32_t, _SDL_GameController*> open_;  // by SDL instance id
};

}  // namespace platform
