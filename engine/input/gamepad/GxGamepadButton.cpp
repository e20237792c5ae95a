/*
 * Registers the button class by name, with its value field and constructor.
 */
#include "engine/input/gamepad/GxGamepadButton.h"

namespace gx {

GX_DEFINE_CLASS(GxGamepadButton, "gx.input.gamepad.GxGamepadButton") {
  c.field("value", &GxGamepadButton::value).constructor<int32_t>();
}

}  // namespace gx
