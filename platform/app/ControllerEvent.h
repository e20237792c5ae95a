#pragma once
// Game-controller events as both backends deliver them: a controller opened
// or closed, an axis moved, a button went down or up. The kit's controller
// list (platform/display/GameInput.h) collects them once per frame, after
// the window's events.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ControllerEvent {
  enum class Type : uint8_t { Added, Removed, Axis, Button };
  Type type = Type::Added;
  // The backend's number for the controller, never reused while it runs.
  int32_t device = 0;
  // The axis (0 to 5: left x, left y, right x, right y, left and right
  // trigger) or button (0 to 14, in the kit's control order).
  int32_t control = 0;
  // An axis's raw value: -32768 to 32767; triggers 0 to 32767.
  int32_t raw = 0;
  bool down = false;
  // Added: the controller's name, when it has one.
  bool hasName = false;
  std::string name;
};

// A backend that reports controllers: appends the events since the last call.
class ControllerSource {
 public:
  virtual ~ControllerSource() = default;
  virtual void pollControllers(std::vector<ControllerEvent>& out) = 0;
};

}  // namespace platform
