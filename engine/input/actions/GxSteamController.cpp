/*
 * Defines the shared state of the controller service and registers the class with the runtime. The
 * queries are inline in the header and give fixed empty answers, so the three statics here are all
 * the state there is.
 */
#include "engine/input/actions/GxSteamController.h"

namespace gx {

// Null at start and again after resetStatics; init puts a new empty array here each time it is
// called, dropping the earlier one.
rt::Ref<rt::Array> GxSteamController::controllers;
rt::Ref<rt::Function> GxSteamController::onControllerConnect;
rt::Ref<rt::Function> GxSteamController::onOriginUpdate;

void GxSteamController::resetStatics() {
  // Letting go of the references also stops the statics from keeping stored handlers, and whatever
  // those hold, alive between tests.
  controllers = nullptr;
  onControllerConnect = onOriginUpdate = nullptr;
}

GX_DEFINE_CLASS(GxSteamController, "gx.input.actions.GxSteamController") {
  // The constexpr times go out through getters that return the value, while the three statics are
  // registered by address, so the runtime reaches the live variables.
  c.staticGetter("CONTROLLER_CONNECT_POLL_TIME", [] { return CONTROLLER_CONNECT_POLL_TIME; })
      .staticGetter("ORIGIN_DATA_POLL_TIME", [] { return ORIGIN_DATA_POLL_TIME; })
      .staticField("controllers", &GxSteamController::controllers)
      .staticField("onControllerConnect", &GxSteamController::onControllerConnect)
      .staticField("onOriginUpdate", &GxSteamController::onOriginUpdate)
      .staticProperty("MAX_CONTROLLERS", &GxSteamController::get_MAX_CONTROLLERS)
      .staticProperty("MAX_ORIGINS", &GxSteamController::get_MAX_ORIGINS)
      .staticMethod("get_MAX_CONTROLLERS", &GxSteamController::get_MAX_CONTROLLERS)
      .staticMethod("get_MAX_ORIGINS", &GxSteamController::get_MAX_ORIGINS)
      .staticMethod("clear", &GxSteamController::clear)
      .staticMethod("init", &GxSteamController::init)
      .staticMethod("getActionSetHandle", &GxSteamController::getActionSetHandle)
      .staticMethod("getCurrentActionSet", &GxSteamController::getCurrentActionSet)
      .staticMethod("activateActionSet", &GxSteamController::activateActionSet)
      .staticMethod("getFirstActiveHandle", &GxSteamController::getFirstActiveHandle)
      .staticMethod("getConnectedControllers", &GxSteamController::getConnectedControllers)
      .staticMethod("getAnalogActionData", &GxSteamController::getAnalogActionData)
      .staticMethod("getDigitalActionData", &GxSteamController::getDigitalActionData)
      .staticMethod("getAnalogActionHandle", &GxSteamController::getAnalogActionHandle)
      .staticMethod("getDigitalActionHandle", &GxSteamController::getDigitalActionHandle);
}

}  // namespace gx
