/*
 * Registers the device description with the runtime: its three fields, its text form and a
 * constructor taking kind, id and model.
 */
#include "engine/input/actions/GxInputDeviceObject.h"

namespace gx {

GX_DEFINE_CLASS(GxInputDeviceObject, "gx.input.actions.GxInputDeviceObject") {
  c.field("device", &GxInputDeviceObject::device)
      .field("id", &GxInputDeviceObject::id)
      .field("model", &GxInputDeviceObject::model)
      .method("toString", &GxInputDeviceObject::toString)
      .constructor<GxInputDevice, int32_t, std::optional<std::string>>();
}

}  // namespace gx
