/*
 * Keeps a map of open controllers by SDL instance id and turns SDL events into controller events
 * against it. open() must succeed before translate() reports anything; an added event then opens
 * the device and enters it in the map, and axis and button events pass only for devices found
 * there. Removal or close() releases the handles.
 */
#include "platform/app/SdlControllers.h"

#include <SDL.h>

namespace platform {

namespace {
// The buttons the kit reports: A to DPAD_RIGHT, SDL's 0 to 14.
constexpr int32_t kReportedButtons = 15;
}  // namespace

bool SdlControllers::open() {
  if (initialised_) return true;
  // Set before the subsystem starts, so buttons are reported by position and not by printed label.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
  initialised_ = true;
  return true;
}

void SdlControllers::close() {
  // Handles are closed while the subsystem still runs. The flag keeps a second close() from
  // quitting it twice.
  for (auto& [instance, controller] : open_) SDL_GameControllerClose(controller);
  open_.clear();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  initialised_ = false;
}

bool SdlControllers::addDevice(int32_t deviceIndex, ControllerEvent& out) {
  if (!SDL_IsGameController(deviceIndex)) return false;
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) return false;
  const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (open_.count(instance)) {  // SDL announces a device present at start-up once more
    // SDL counts opens per device, so this drops only the extra one; the handle in open_ stays
    // valid.
    SDL_GameControllerClose(controller);
    return false;
  }
  open_[instance] = controller;
  out.type = ControllerEvent::Type::Added;
  out.device = instance;
  const char* name = SDL_GameControllerName(controller);
  out.hasName = name != nullptr;
  out.name = name ? name : "";
  return true;
}

bool SdlControllers::removeDevice(int32_t instance, ControllerEvent& out) {
  auto it = open_.find(instance);
  if (it == open_.end()) return false;
  SDL_GameControllerClose(it->second);
  open_.erase(it);
  out.type = ControllerEvent::Type::Removed;
  out.device = instance;
  return true;
}

bool SdlControllers::translate(const SDL_Event& e, ControllerEvent& out) {
  if (!initialised_) return false;
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // Here which is a device index, valid only for opening; in the other events it is the
      // instance id.
      return addDevice(e.cdevice.which, out);
    case SDL_CONTROLLERDEVICEREMOVED:
      return removeDevice(e.cdevice.which, out);
    case SDL_CONTROLLERAXISMOTION:
      if (!open_.count(e.caxis.which) || e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
      out.type = ControllerEvent::Type::Axis;
      out.device = e.caxis.which;
      out.control = e.caxis.axis;
      out.raw = e.caxis.value;
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // Button 14 passes and 15 is dropped.
      if (!open_.count(e.cbutton.which) || e.cbutton.button >= kReportedButtons) return false;
      out.type = ControllerEvent::Type::Button;
      out.device = e.cbutton.which;
      out.control = e.cbutton.button;
      out.down = e.type == SDL_CONTROLLERBUTTONDOWN;
      return true;
    default:
      return false;
  }
}

}  // namespace platform
