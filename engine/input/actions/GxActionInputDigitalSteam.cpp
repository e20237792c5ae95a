/*
 * Feeds a controller service action into steamInput: update() presses or releases it according to
 * getSteamControllerData(), and check() compares the resulting state with the trigger. The analog
 * counterpart is registered here as well.
 */
#include "engine/input/actions/GxActionInputDigitalSteam.h"

#include "engine/input/actions/GxActionInputAnalogSteam.h"
#include "engine/input/actions/GxSteamController.h"

namespace gx {

bool GxActionInputDigitalSteam::check(GxAction*) { return steamInput && compareState(trigger, steamInput->current); }

void GxActionInputDigitalSteam::update() {
  if (!steamInput) return;
  if (getSteamControllerData(deviceID)) steamInput->press();
  else steamInput->release();
}

// FIRST_ACTIVE is resolved to a handle at each call, so the binding follows whichever controller
// is first at that moment. An action that is down but not active counts as up.
bool GxActionInputDigitalSteam::getSteamControllerData(int32_t controllerHandle) const {
  int32_t handle =
      controllerHandle == GxInputDeviceID::FIRST_ACTIVE ? GxSteamController::getFirstActiveHandle() : controllerHandle;
  rt::Ref<DigitalActionData> data = GxSteamController::getDigitalActionData(handle, inputID);
  return data->bActive && data->bState;
}

GX_DEFINE_CLASS(GxActionInputDigitalSteam, "gx.input.actions.GxActionInputDigitalSteam") {
  c.field("steamInput", &GxActionInputDigitalSteam::steamInput)
      .method("update", &GxActionInputDigitalSteam::update)
      .method("getSteamControllerData", &GxActionInputDigitalSteam::getSteamControllerData)
      .constructor<int32_t, int32_t, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputAnalogSteam, "gx.input.actions.GxActionInputAnalogSteam") {
  c.method("update", &GxActionInputAnalogSteam::update).constructor<int32_t, int32_t, int32_t, int32_t>();
}

}  // namespace gx
