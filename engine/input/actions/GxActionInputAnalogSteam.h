#pragma once
// An analog action of the controller service: `inputID` is the service's
// action handle, `deviceID` its controller handle (every controller by
// default). No client of the service is built in, so update samples
// nothing and the binding keeps the values its constructor set.
#include "engine/input/actions/GxActionInputAnalog.h"

namespace gx {

class GxActionInputAnalogSteam : public GxActionInputAnalog {
  GX_CLASS(GxActionInputAnalogSteam, GxActionInputAnalog)
 public:
  void construct(int32_t actionHandle = 0, int32_t trigger0 = 0, int32_t axis0 = GxAnalogAxisMode::EITHER_AXIS,
                 int32_t deviceID0 = GxInputDeviceID::ALL) {
    GxActionInputAnalog::construct(GxInputDevice::STEAM_CONTROLLER, actionHandle, trigger0, axis0, deviceID0);
  }
  void update() override {}
};

}  // namespace gx
