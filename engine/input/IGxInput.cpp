/*
 * Registers the four press state getters as named properties, so they can be read through the
 * interface by name.
 */
#include "engine/input/IGxInput.h"

namespace gx {

GX_DEFINE_CLASS(IGxInput, "gx.input.IGxInput") {
  c.property("justReleased", &IGxInput::get_justReleased)
      .property("released", &IGxInput::get_released)
      .property("pressed", &IGxInput::get_pressed)
      .property("justPressed", &IGxInput::get_justPressed);
}

}  // namespace gx
