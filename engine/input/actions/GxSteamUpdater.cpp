/*
 * Registers the idle controller service manager with the runtime, as a class that implements the
 * input manager interface.
 */
#include "engine/input/actions/GxSteamUpdater.h"

namespace gx {

GX_DEFINE_CLASS(GxSteamUpdater, "gx.input.actions._GxSteamController.GxSteamUpdater") {
  c.implements<IGxInputManager>()
      .field("controllerTime", &GxSteamUpdater::controllerTime)
      .field("originTime", &GxSteamUpdater::originTime)
      .method("destroy", &GxSteamUpdater::destroy)
      .method("reset", &GxSteamUpdater::reset)
      .method("update", &GxSteamUpdater::update)
      .method("onFocus", &GxSteamUpdater::onFocus)
      .method("onFocusLost", &GxSteamUpdater::onFocusLost)
      .constructor<>();
}

}  // namespace gx
