#pragma once
// A digital action of the controller service: `inputID` is the service's
// action handle, `deviceID` its controller handle. It reports through
// `steamInput`, which the constructor leaves null (it is set by name); while
// it is null, update does nothing and check answers false.
#include "engine/input/actions/GxActionInput.h"

namespace gx {

class GxActionInputDigitalSteam : public GxActionInputDigital {
  GX_CLASS(GxActionInputDigitalSteam, GxActionInputDigital)
 public:
  rt::Ref<GxInput> steamInput;

  void construct(int32_t actionHandle = 0, int32_t trigger0 = 0,
                 int32_t deviceID0 = GxInputDeviceID::FIRST_ACTIVE) {
    GxActionInputDigital::construct(GxInputDevice::STEAM_CONTROLLER, actionHandle, trigger0, deviceID0);
  }
  bool check(GxAction* action) override;
  // Presses steamInput while the service reports the action down (never
  // here), releases it otherwise.
  void update() override;
  // Whether the service reports the action down on that controller; it
  // changes nothing.
  bool getSteamControllerData(int32_t controllerHandle) const;
};

}  // namespace gx
