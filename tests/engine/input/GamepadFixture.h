#pragma once
// Gamepad tests on the game fixture: controllers are scripted on the
// headless backend and delivered through the stage to the kit's list, which
// GxG.gamepads listens to. A pad can also read a device the test fills
// directly (a scripted device: values set by hand, no events).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "tests/engine/input/InputFixture.h"
#include "tests/engine/input/gamepad/access/GxGamepadAccess.h"

namespace gxtest {

class GamepadTest : public InputTest {
 protected:
  using ID = gx::GxGamepadInputID;
  using S = gx::GxInputStatus;

  // Delivers the backend's controller events to the kit's list, as a frame
  // does before its update steps.
  void pump() {
    std::vector<platform::ControllerEvent> events;
    os().pollControllers(events);
    for (const auto& e : events) platform::GameInput::kit()->onControllerEvent(e);
  }
  int32_t plug(std::optional<std::string> name = std::string("XInput Controller")) {
    const int32_t device = os().addController(std::move(name));
    pump();
    return device;
  }
  void unplug(int32_t device) {
    os().removeController(device);
    pump();
  }
  gx::GxGamepadManager& pads() { return *gx::GxG::gamepads; }

  // A pad with no manager reading a device whose values the test sets.
  rt::Ref<gx::GxGamepad> scriptedPad(gx::GxGamepadModel model = gx::GxGamepadModel::XINPUT) {
    device = rt::New<platform::GameInputDevice>(0, std::string("scripted"));
    device->enabled = true;
    auto pad = rt::New<gx::GxGamepad>(0, nullptr, model);
    GamepadAccess::_device(*pad) = device;
    return pad;
  }
  void set(int32_t control, double value) { device->getControlAt(control)->value = value; }

  rt::Ref<platform::GameInputDevice> device;
};

}  // namespace gxtest
