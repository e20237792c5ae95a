#pragma once
// One device named by kind, id and model, with a text form
// ("{device:GAMEPAD,id:0,model:xinput}"). A null model is the empty text.
#include <optional>
#include <string>

#include "engine/input/actions/GxInputType.h"

namespace gx {

class GxInputDeviceObject : public rt::Object {
  GX_CLASS(GxInputDeviceObject, rt::Object)
 public:
  GxInputDevice device = GxInputDevice::UNKNOWN;
  int32_t id = 0;
  std::string model;

  void construct(GxInputDevice device0 = GxInputDevice::UNKNOWN, int32_t id0 = 0,
                 std::optional<std::string> model0 = std::string()) {
    device = device0;
    id = id0;
    model = model0.value_or("");
  }
  std::string toString() const override {
    return std::string("{device:") + inputDeviceName(device) + ",id:" + std::to_string(id) + ",model:" + model + "}";
  }
};

}  // namespace gx
