/*
 * Registers GxInput's members under the names used to reach them at run time.
 */
#include "engine/input/GxInput.h"

namespace gx {

GX_DEFINE_CLASS(GxInput, "gx.input.GxInput") {
  // The constructor default of 0 repeats the one of construct, so an input made without an
  // argument gets ID 0.
  c.implements<IGxInput>()
      .field("ID", &GxInput::ID)
      .field("current", &GxInput::current)
      .field("last", &GxInput::last)
      .property("justReleased", &GxInput::get_justReleased)
      .property("released", &GxInput::get_released)
      .property("pressed", &GxInput::get_pressed)
      .property("justPressed", &GxInput::get_justPressed)
      .method("update", &GxInput::update)
      .method("press", &GxInput::press)
      .method("release", &GxInput::release)
      .method("reset", &GxInput::reset)
      .method("hasState", &GxInput::hasState)
      .constructor<int32_t>({0});
}

}  // namespace gx
