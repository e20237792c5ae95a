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
#include "engine/input/gamepad/id/XInputID.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "engine/input/actions/GxActionDigital.h"
#include "engine/input/actions/GxActionSet.h"

namespace gx {

namespace {

void bootGamepads() {
  (void)GxGamepadInputID::staticClass();
  GxGamepadInputID::initStatics();
  (void)rt::EnumTraits<GxGamepadModel>::info();
  (void)rt::EnumTraits<GxGamepadAttachment>::info();
  (void)rt::EnumTraits<GxAnalogToDigitalMode>::info();
  (void)rt::EnumTraits<GxGamepadDeadZoneMode>::info();
  (void)rt::EnumTraits<Manufacturer>::info();
  (void)GxGamepadAnalogStickSettings::staticClass();
  (void)GxGamepadAnalogStick::staticClass();
  (void)XInputID::staticClass();
  XInputID::initStatics();
  (void)GxGamepadMapping::staticClass();
  (void)XInputMapping::staticClass();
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
  GxGamepadManager::initStatics();
}

}  // namespace

void bootInput() {
  (void)VCRFrontEnd::staticClass();
  registerMouseMath();
  (void)IGxInput::staticClass();
  (void)GxInput::staticClass();
  (void)GxKey::staticClass();
  GxKey::initStatics();
  (void)GxBaseKeyList::staticClass();
  (void)GxKeyList::staticClass();
  (void)GxKeyManager::staticClass();
  (void)GxKeyboard::staticClass();
  (void)GxPointer::staticClass();
  GxPointer::initStatics();
  (void)GxMouseButton::staticClass();
  (void)GraphicCursor::staticClass();
  (void)GxMouse::staticClass();
  (void)GxTouch::staticClass();
  (void)GxTouchManager::staticClass();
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
  (void)GxAction::staticClass();
  (void)GxActionDigital::staticClass();
  (void)GxActionSet::staticClass();
}

}  // namespace gx
