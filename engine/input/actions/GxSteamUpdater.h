#pragma once
// An input manager for the controller service that does nothing: with no
// service client there is nothing to poll. Nothing creates one.
#include "engine/core/IGxInputManager.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxSteamUpdater : public rt::Object, public IGxInputManager {
  GX_CLASS(GxSteamUpdater, rt::Object)
 public:
  double controllerTime = 0;
  double originTime = 0;

  void construct() {
    rt::Object::construct();
    controllerTime = originTime = 0;
  }
  void destroy() override {}
  void reset() override {}
  void update() override {}
  void onFocus() override {}
  void onFocusLost() override {}
};

}  // namespace gx
