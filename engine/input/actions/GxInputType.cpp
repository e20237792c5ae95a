/*
 * Registers the input enums and the special device ids with the runtime, and turns enumerators
 * into their names.
 */
#include "engine/input/actions/GxInputType.h"

GX_DEFINE_CONSTANT_ENUM(gx::GxInputType, "gx.input.actions.GxInputType", "DIGITAL", "ANALOG")
GX_DEFINE_CONSTANT_ENUM(gx::GxInputDevice, "gx.input.actions.GxInputDevice", "UNKNOWN", "MOUSE", "MOUSE_WHEEL",
                        "KEYBOARD", "GAMEPAD", "STEAM_CONTROLLER", "IGXINPUT_OBJECT", "OTHER", "ALL", "NONE")

namespace gx {

// Every value other than DIGITAL reads as ANALOG.
const char* inputTypeName(GxInputType t) { return t == GxInputType::DIGITAL ? "DIGITAL" : "ANALOG"; }

const char* inputDeviceName(GxInputDevice d) {
  static const char* const names[] = {"UNKNOWN", "MOUSE", "MOUSE_WHEEL", "KEYBOARD", "GAMEPAD",
                                      "STEAM_CONTROLLER", "IGXINPUT_OBJECT", "OTHER", "ALL", "NONE"};
  // The value indexes the table, so the table must keep the enum's order: GAMEPAD is 4 and finds
  // names[4]. A negative value becomes a huge size_t and gives UNKNOWN.
  auto i = size_t(d);
  return i < std::size(names) ? names[i] : "UNKNOWN";
}

GX_DEFINE_CLASS(GxInputDeviceID, "gx.input.actions.GxInputDeviceID") {
  c.staticGetter("ALL", [] { return ALL; })
      .staticGetter("FIRST_ACTIVE", [] { return FIRST_ACTIVE; })
      .staticGetter("NONE", [] { return NONE; });
}

}  // namespace gx
