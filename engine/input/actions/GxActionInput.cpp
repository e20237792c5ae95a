/*
 * Answers, for each kind of digital device, whether a bound control is in the state its trigger
 * names. Key, mouse button and object bindings keep no state and read their source inside check().
 * Wheel and gamepad bindings own a GxInput that update() presses or releases and check() compares
 * with the trigger, so for them check() is only as fresh as the last update(). The class
 * definitions at the end make the types reachable by name.
 */
#include "engine/input/actions/GxActionInput.h"

#include "engine/input/actions/GxAction.h"

#include "engine/core/GxG.h"
#include "engine/input/GxGamepadManager.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxMouseButton.h"
#include "runtime/Numbers.h"

namespace gx {

using S = GxInputStatus;

bool GxActionInputDigitalKeyboard::check(GxAction*) {
  if (inputID == GxKey::NONE || !GxG::keys) return false;
  GxKeyboard& keys = *GxG::keys;
  switch (trigger) {
    // The evaluation in which the key goes down already counts as held, so both states are asked
    // for; RELEASED does the same with its two states.
    case S::PRESSED: return keys.checkStatus(inputID, S::PRESSED) || keys.checkStatus(inputID, S::JUST_PRESSED);
    case S::RELEASED: return keys.checkStatus(inputID, S::RELEASED) || keys.checkStatus(inputID, S::JUST_RELEASED);
    case S::JUST_PRESSED: return keys.checkStatus(inputID, S::JUST_PRESSED);
    case S::JUST_RELEASED: return keys.checkStatus(inputID, S::JUST_RELEASED);
    default: return false;
  }
}

bool GxActionInputDigitalMouse::check(GxAction*) {
  GxMouseButton* button = GxMouseButton::getByID(inputID).get();
  // An id without a button answers false for every trigger, RELEASED included.
  if (!button) return false;
  int32_t c = button->current;
  bool down = c == S::PRESSED || c == S::JUST_PRESSED;
  switch (trigger) {
    case S::PRESSED: return down;
    // Everything that is not down counts, so the moment of release matches RELEASED as well as
    // JUST_RELEASED.
    case S::RELEASED: return !down;
    case S::JUST_PRESSED: return c == S::JUST_PRESSED;
    case S::JUST_RELEASED: return c == S::JUST_RELEASED;
    default: return false;
  }
}

void GxActionInputDigitalMouseWheel::update() {
  int32_t wheel = GxG::mouse ? GxG::mouse->wheel : 0;
  // The sign folds both directions into one test: a wheel of -2 with sign -1 gives 2 and presses,
  // with sign 1 it gives -2 and releases. A wheel at 0 releases either direction.
  if (rt::wrapMul(wheel, sign) > 0) input->press();
  else input->release();
}

bool GxActionInputDigitalMouseWheel::check(GxAction*) { return compareState(trigger, input->current); }

void GxActionInputDigitalGamepad::update() {
  const GxGamepadManager* pads = GxG::gamepads.get();
  if (deviceID == GxInputDeviceID::ALL) {
    if (pads && (pads->anyHasState(inputID, S::PRESSED) || pads->anyHasState(inputID, S::JUST_PRESSED))) input->press();
    else input->release();
    return;
  }
  rt::Ref<GxGamepad> pad;
  if (pads && deviceID == GxInputDeviceID::FIRST_ACTIVE) pad = pads->getFirstActiveGamepad();
  else if (pads && deviceID >= 0) pad = pads->getByID(deviceID);
  // This is also reached when there is no gamepad manager. A fixed id then keeps its last state,
  // so a trigger of PRESSED that matched before goes on matching.
  if (!pad) {
    if (deviceID == GxInputDeviceID::FIRST_ACTIVE) input->release();
    return;
  }
  // ANY with RELEASED turns the question round: released->get_ANY() decides, instead of a test for
  // something being down as in the general case below.
  if (inputID == GxGamepadInputID::ANY && trigger == S::RELEASED) {
    if (pad->released->get_ANY()) input->release();
    else input->press();
    return;
  }
  if (pad->checkStatus(inputID, S::PRESSED) || pad->checkStatus(inputID, S::JUST_PRESSED)) input->press();
  else input->release();
}

bool GxActionInputDigitalGamepad::check(GxAction*) {
  // NONE is refused here and not in update(), which may still move the state without any effect on
  // the answer.
  return inputID != GxGamepadInputID::NONE && compareState(trigger, input->current);
}

std::string GxActionInputDigitalGamepad::toString() const {
  return "GxActionInputDigitalGamepad{inputID:" + std::to_string(inputID) + ",trigger:" + std::to_string(trigger) +
         ",deviceID:" + std::to_string(deviceID) + ",device:" + inputDeviceName(device) +
         ",type:" + inputTypeName(type) + "}";
}

bool GxActionInputDigitalIGxInput::check(GxAction*) {
  // destroy() clears the reference, so a destroyed binding answers false even for RELEASED.
  if (!input) return false;
  IGxInput& in = *input;
  switch (trigger) {
    case S::PRESSED: return in.get_pressed() || in.get_justPressed();
    case S::RELEASED: return !in.get_pressed() || in.get_justReleased();
    case S::JUST_PRESSED: return in.get_justPressed();
    case S::JUST_RELEASED: return in.get_justReleased();
    default: return false;
  }
}

// The methods are registered through the base class; update, destroy and check are virtual, so a
// call by name still reaches the override of the actual binding.
GX_DEFINE_CLASS(GxActionInput, "gx.input.actions.GxActionInput") {
  c.field("type", &GxActionInput::type)
      .field("device", &GxActionInput::device)
      .field("deviceID", &GxActionInput::deviceID)
      .field("destroyed", &GxActionInput::destroyed)
      .field("inputID", &GxActionInput::inputID)
      .field("trigger", &GxActionInput::trigger)
      .method("update", &GxActionInput::update)
      .method("destroy", &GxActionInput::destroy)
      .method("check", &GxActionInput::check)
      .method("compareState", &GxActionInput::compareState);
}

GX_DEFINE_CLASS(GxActionInputDigital, "gx.input.actions.GxActionInputDigital") {}

GX_DEFINE_CLASS(GxActionInputDigitalKeyboard, "gx.input.actions.GxActionInputDigitalKeyboard") {
  c.constructor<int32_t, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputDigitalMouse, "gx.input.actions.GxActionInputDigitalMouse") {
  c.constructor<int32_t, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputDigitalMouseWheel, "gx.input.actions.GxActionInputDigitalMouseWheel") {
  c.field("input", &GxActionInputDigitalMouseWheel::input)
      .field("sign", &GxActionInputDigitalMouseWheel::sign)
      .constructor<bool, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputDigitalGamepad, "gx.input.actions.GxActionInputDigitalGamepad") {
  c.field("input", &GxActionInputDigitalGamepad::input)
      .method("toString", &GxActionInputDigitalGamepad::toString)
      .constructor<int32_t, int32_t, int32_t>();
}

GX_DEFINE_CLASS(GxActionInputDigitalIGxInput, "gx.input.actions.GxActionInputDigitalIGxInput") {
  c.field("input", &GxActionInputDigitalIGxInput::input).constructor<rt::Ref<IGxInput>, int32_t>();
}

}  // namespace gx
