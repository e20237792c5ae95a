#pragma once
// The kind of an action or binding, and the device kinds of bindings.
#include "runtime/ClassBuilder.h"
#include "runtime/Enum.h"

namespace gx {

enum class GxInputType { DIGITAL, ANALOG };

enum class GxInputDevice { UNKNOWN, MOUSE, MOUSE_WHEEL, KEYBOARD, GAMEPAD, STEAM_CONTROLLER, IGXINPUT_OBJECT, OTHER, ALL, NONE };

// Which device of a binding's kind: every one, the first active one (the
// default), none, or an id of 0 or more.
class GxInputDeviceID : public rt::Object {
  GX_CLASS(GxInputDeviceID, rt::Object)
 public:
  static constexpr int32_t ALL = -1;
  static constexpr int32_t FIRST_ACTIVE = -2;
  static constexpr int32_t NONE = -3;
};

const char* inputTypeName(GxInputType t);
const char* inputDeviceName(GxInputDevice d);

}  // namespace gx

GX_DECLARE_ENUM(gx::GxInputType)
GX_DECLARE_ENUM(gx::GxInputDevice)
