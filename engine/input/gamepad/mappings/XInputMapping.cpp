#include "engine/input/gamepad/mappings/XInputMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/id/XInputID.h"

namespace gx {

using ID = GxGamepadInputID;
using Raw = XInputID;

void XInputMapping::initValues() {
  leftStick = Raw::LEFT_ANALOG_STICK;
  rightStick = Raw::RIGHT_ANALOG_STICK;
}

int32_t XInputMapping::getID(int32_t rawID) const {
  switch (rawID) {
    case Raw::LEFT_TRIGGER: return ID::LEFT_TRIGGER;
    case Raw::RIGHT_TRIGGER: return ID::RIGHT_TRIGGER;
    case Raw::A: return ID::A;
    case Raw::B: return ID::B;
    case Raw::X: return ID::X;
    case Raw::Y: return ID::Y;
    case Raw::BACK: return ID::BACK;
    case Raw::START: return ID::START;
    case Raw::LEFT_STICK_CLICK: return ID::LEFT_STICK_CLICK;
    case Raw::RIGHT_STICK_CLICK: return ID::RIGHT_STICK_CLICK;
    case Raw::LB: return ID::LEFT_SHOULDER;
    case Raw::RB: return ID::RIGHT_SHOULDER;
    case Raw::DPAD_UP: return ID::DPAD_UP;
    case Raw::DPAD_DOWN: return ID::DPAD_DOWN;
    case Raw::DPAD_LEFT: return ID::DPAD_LEFT;
    case Raw::DPAD_RIGHT: return ID::DPAD_RIGHT;
    default: return stickDirectionID(rawID);
  }
}

int32_t XInputMapping::getRawID(int32_t id) const {
  switch (id) {
    case ID::A: return Raw::A;
    case ID::B: return Raw::B;
    case ID::X: return Raw::X;
    case ID::Y: return Raw::Y;
    case ID::LEFT_SHOULDER: return Raw::LB;
    case ID::RIGHT_SHOULDER: return Raw::RB;
    case ID::BACK: return Raw::BACK;
    case ID::START: return Raw::START;
    case ID::LEFT_STICK_CLICK: return Raw::LEFT_STICK_CLICK;
    case ID::RIGHT_STICK_CLICK: return Raw::RIGHT_STICK_CLICK;
    case ID::GUIDE: return Raw::GUIDE;
    case ID::DPAD_UP: return Raw::DPAD_UP;
    case ID::DPAD_DOWN: return Raw::DPAD_DOWN;
    case ID::DPAD_LEFT: return Raw::DPAD_LEFT;
    case ID::DPAD_RIGHT: return Raw::DPAD_RIGHT;
    case ID::LEFT_TRIGGER: return Raw::LEFT_TRIGGER;
    case ID::RIGHT_TRIGGER: return Raw::RIGHT_TRIGGER;
    default: return stickDirectionRawID(id, Raw::LEFT_ANALOG_STICK.get(), Raw::RIGHT_ANALOG_STICK.get());
  }
}

GX_DEFINE_CLASS(XInputMapping, "gx.input.gamepad.mappings.XInputMapping") {
  c.constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
