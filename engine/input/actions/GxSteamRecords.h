#pragma once
// The controller service's records: one controller, and the answer for one
// digital action of one controller (down only when both flags hold).
#include "engine/input/GxInput.h"

namespace gx {

class GxSteamControllerMetadata : public rt::Object {
  GX_CLASS(GxSteamControllerMetadata, rt::Object)
 public:
  int32_t handle = -1;
  int32_t actionSet = -1;
  bool active = false;
  rt::Ref<GxInput> connected;

  void construct() {
    rt::Object::construct();
    handle = actionSet = -1;
    active = false;
    connected = rt::New<GxInput>(0);
  }
};

class DigitalActionData : public rt::Object {
  GX_CLASS(DigitalActionData, rt::Object)
 public:
  bool bActive = false;
  bool bState = false;

  void construct(bool active0 = false, bool state0 = false) {
    rt::Object::construct();
    bActive = active0;
    bState = state0;
  }
};

}  // namespace gx
