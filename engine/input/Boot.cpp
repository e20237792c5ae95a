/*
 * Starts up the input types in a fixed order. bootInput is the entry point: it goes through keys,
 * pointer, mouse and touch, hands over to bootGamepads, and ends with the action types. The
 * results of staticClass() and info() are discarded, so these calls count only for their side
 * effects. Types with static data to fill also get an initStatics() call, placed after their own
 * staticClass().
 */
#include "engine/input/Boot.h"

#include "engine/input/GxGamepadManager.h"
#include "engine/input/GxInput.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyList.h"
#include "engine/input/GxKeyboard.h"
#include "engine/input/GxMouse.h"
#include "engine/input/GxMouseButton.h"
#include "engine/input/GxPointer.h"
#include "engine/input/GxSwipe.h"
#include "engine/input/GxTouch.h"
#include "engine/input/GxTouchManager.h"
#include "engine/input/MouseMath.h"
#include "engine/input/VCRFrontEnd.h"
#include "engine/input/gamepad/GxGamepad.h"
#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/LogitechID.h"
#include "engine/input/gamepad/id/MFiID.h"
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"
#include "engine/input/gamepad/id/OUYAID.h"
#include "engine/input/gamepad/id/PS4ID.h"
#include "engine/input/gamepad/id/PSVitaID.h"
#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"
#include "engine/input/gamepad/id/SwitchJoyconRightID.h"
#include "engine/input/gamepad/id/SwitchProID.h"
#include "engine/input/gamepad/id/WiiRemoteID.h"
#include "engine/input/gamepad/id/XInputID.h"
#include "engine/input/gamepad/mappings/LogitechMapping.h"
#include "engine/input/gamepad/mappings/MFiMapping.h"
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/OUYAMapping.h"
#include "engine/input/gamepad/mappings/PS4Mapping.h"
#include "engine/input/gamepad/mappings/PSVitaMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "engine/input/gamepad/mappings/SwitchProMapping.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "engine/input/actions/ActionSetRegister.h"
#include "engine/input/actions/GxActionAnalog.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionInputAnalogSteam.h"
#include "engine/input/actions/GxActionInputDigitalSteam.h"
#include "engine/input/actions/GxActionManager.h"
#include "engine/input/actions/GxActionSet.h"
#include "engine/input/actions/GxInputDeviceObject.h"
#include "engine/input/actions/GxSteamController.h"
#include "engine/input/actions/GxSteamRecords.h"
#include "engine/input/actions/GxSteamUpdater.h"

namespace gx {

namespace {

// Works in pairs, the class object first and its statics second. Each id class here has a matching
// mapping class in bootGamepads, listed in the same order, so a new controller type needs an entry
// in both places.
void rawIDClasses() {
  (void)XInputID::staticClass();
  // The explicit call fixes the moment at which the statics are filled. C++ leaves the order of
  // dynamic initialisation between source files open, so code that runs before boot cannot count
  // on these values.
  XInputID::initStatics();
  (void)PS4ID::staticClass();
  PS4ID::initStatics();
  (void)PSVitaID::staticClass();
  PSVitaID::initStatics();
  (void)LogitechID::staticClass();
  LogitechID::initStatics();
  (void)OUYAID::staticClass();
  OUYAID::initStatics();
  (void)MFiID::staticClass();
  MFiID::initStatics();
  (void)WiiRemoteID::staticClass();
  WiiRemoteID::initStatics();
  (void)MayflashWiiRemoteID::staticClass();
  MayflashWiiRemoteID::initStatics();
  (void)SwitchProID::staticClass();
  SwitchProID::initStatics();
  (void)SwitchJoyconLeftID::staticClass();
  SwitchJoyconLeftID::initStatics();
  (void)SwitchJoyconRightID::staticClass();
  SwitchJoyconRightID::initStatics();
}

// Goes from the parts to the whole: input ids and enums, stick classes, raw ids, mappings, buttons
// and value lists, then the pad and at the end its manager. Keep a new type ahead of whatever uses
// it during its own start-up.
void bootGamepads() {
  (void)GxGamepadInputID::staticClass();
  // Filled before the raw ids and the mappings are touched, so start-up code there can already
  // read these ids.
  GxGamepadInputID::initStatics();
  (void)rt::EnumTraits<GxGamepadModel>::info();
  (void)rt::EnumTraits<GxGamepadAttachment>::info();
  (void)rt::EnumTraits<GxAnalogToDigitalMode>::info();
  (void)rt::EnumTraits<GxGamepadDeadZoneMode>::info();
  (void)rt::EnumTraits<Manufacturer>::info();
  (void)GxGamepadAnalogStickSettings::staticClass();
  (void)GxGamepadAnalogStick::staticClass();
  // The raw-id classes' sticks exist before any pad is made.
  rawIDClasses();
  (void)GxGamepadMapping::staticClass();
  (void)XInputMapping::staticClass();
  (void)PS4Mapping::staticClass();
  (void)PSVitaMapping::staticClass();
  (void)LogitechMapping::staticClass();
  (void)OUYAMapping::staticClass();
  (void)MFiMapping::staticClass();
  (void)WiiRemoteMapping::staticClass();
  (void)MayflashWiiRemoteMapping::staticClass();
  (void)SwitchProMapping::staticClass();
  (void)SwitchJoyconLeftMapping::staticClass();
  (void)SwitchJoyconRightMapping::staticClass();
  (void)GxGamepadButton::staticClass();
  (void)GxBaseGamepadList::staticClass();
  (void)GxGamepadButtonList::staticClass();
  (void)GxGamepadAnalogStateList::staticClass();
  (void)GxGamepadAnalogValueList::staticClass();
  (void)GxGamepadAnalogList::staticClass();
  (void)GxGamepadPointerValueList::staticClass();
  (void)GxGamepadMotionValueList::staticClass();
  (void)GxGamepad::staticClass();
  (void)GxGamepadManager::staticClass();
  // Comes last, when the classes of pads, buttons, sticks and mappings have all been touched, so
  // whatever the manager sets up here finds them in place.
  GxGamepadManager::initStatics();
}

}  // namespace

// The only function here that other source files can call, since the two helpers sit in the
// unnamed namespace. It keeps no flag of its own, so a second call would run every initStatics()
// again.
void bootInput() {
  (void)VCRFrontEnd::staticClass();
  // A plain function call among the class lines: whatever it registers is not reached through a
  // staticClass() here, so leaving it out would not be made up for by any other line.
  registerMouseMath();
  (void)IGxInput::staticClass();
  (void)GxInput::staticClass();
  (void)GxKey::staticClass();
  // The key statics are filled before the key lists, the key manager and the keyboard are touched.
  GxKey::initStatics();
  (void)GxBaseKeyList::staticClass();
  (void)GxKeyList::staticClass();
  (void)GxKeyManager::staticClass();
  (void)GxKeyboard::staticClass();
  (void)GxPointer::staticClass();
  // Done ahead of GxMouse and GxTouch, so the pointer statics are ready when those classes are
  // touched.
  GxPointer::initStatics();
  (void)GxMouseButton::staticClass();
  (void)GraphicCursor::staticClass();
  (void)GxMouse::staticClass();
  (void)GxTouch::staticClass();
  (void)GxTouchManager::staticClass();
  // Placed before the action inputs further down, among them GxActionInputDigitalGamepad and
  // GxActionInputAnalogGamepad, so the gamepad enums, ids and manager are set up by the time these
  // are touched.
  bootGamepads();
  (void)GxSwipe::staticClass();
  (void)rt::EnumTraits<GxInputType>::info();
  (void)rt::EnumTraits<GxInputDevice>::info();
  (void)GxInputDeviceID::staticClass();
  (void)GxActionInput::staticClass();
  (void)GxActionInputDigital::staticClass();
  (void)GxActionInputDigitalKeyboard::staticClass();
  (void)GxActionInputDigitalMouse::staticClass();
  (void)GxActionInputDigitalMouseWheel::staticClass();
  (void)GxActionInputDigitalIGxInput::staticClass();
  (void)GxActionInputDigitalGamepad::staticClass();
  (void)GxActionInputAnalog::staticClass();
  (void)GxActionInputAnalogGamepad::staticClass();
  (void)GxActionInputAnalogMouseMotion::staticClass();
  (void)GxActionInputAnalogMousePosition::staticClass();
  (void)GxActionInputAnalogClickAndDragMouseMotion::staticClass();
  (void)GxAction::staticClass();
  (void)GxActionDigital::staticClass();
  (void)GxActionAnalog::staticClass();
  (void)GxActionSet::staticClass();
  (void)GxInputDeviceObject::staticClass();
  (void)ActionSetRegister::staticClass();
  (void)rt::EnumTraits<ResetPolicy>::info();
  (void)GxActionManager::staticClass();
  (void)GxSteamController::staticClass();
  (void)GxSteamControllerMetadata::staticClass();
  (void)DigitalActionData::staticClass();
  (void)GxSteamUpdater::staticClass();
  (void)GxActionInputDigitalSteam::staticClass();
  (void)GxActionInputAnalogSteam::staticClass();
}

}  // namespace gx
