#include "engine/input/gamepad/mappings/GxGamepadMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"

namespace gx {

using ID = GxGamepadInputID;

void GxGamepadMapping::construct(std::optional<GxGamepadAttachment> attachment0) {
  rt::Object::construct();
  attachment = GxGamepadAttachment::NONE;
  supportsMotion = supportsPointer = false;
  if (attachment0) set_attachment(*attachment0);
  initValues();
}

int32_t GxGamepadMapping::getID(int32_t) const { return ID::NONE; }
int32_t GxGamepadMapping::getRawID(int32_t) const { return -1; }
bool GxGamepadMapping::isAxisFlipped(int32_t) const { return false; }
bool GxGamepadMapping::isAxisForMotion(int32_t) const { return false; }

GxGamepadAttachment GxGamepadMapping::set_attachment(GxGamepadAttachment value) {
  attachment = value;
  return attachment;
}

std::optional<std::string> GxGamepadMapping::getInputLabel(int32_t id) const {
  if (getRawID(id) == -1) return std::nullopt;
  const char* label = ID::labelOf(id);
  if (!label) return std::nullopt;
  return std::string(label);
}

GxGamepadAnalogStick* GxGamepadMapping::getAnalogStick(int32_t id) const {
  if (id == ID::LEFT_ANALOG_STICK) return leftStick.get();
  if (id == ID::RIGHT_ANALOG_STICK) return rightStick.get();
  return nullptr;
}

int32_t GxGamepadMapping::stickDirectionID(int32_t rawID) const {
  auto match = [rawID](const GxGamepadAnalogStick* s, int32_t up, int32_t down, int32_t left, int32_t right) {
    if (!s) return int32_t(ID::NONE);
    if (rawID == s->rawUp) return up;
    if (rawID == s->rawDown) return down;
    if (rawID == s->rawLeft) return left;
    if (rawID == s->rawRight) return right;
    return int32_t(ID::NONE);
  };
  int32_t id = match(leftStick.get(), ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_DOWN,
                     ID::LEFT_STICK_DIGITAL_LEFT, ID::LEFT_STICK_DIGITAL_RIGHT);
  if (id != ID::NONE) return id;
  return match(rightStick.get(), ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_DOWN,
               ID::RIGHT_STICK_DIGITAL_LEFT, ID::RIGHT_STICK_DIGITAL_RIGHT);
}

int32_t GxGamepadMapping::stickDirectionRawID(int32_t id, const GxGamepadAnalogStick* left,
                                              const GxGamepadAnalogStick* right) {
  const bool isLeft = id >= ID::LEFT_STICK_DIGITAL_UP && id <= ID::LEFT_STICK_DIGITAL_LEFT;
  const bool isRight = id >= ID::RIGHT_STICK_DIGITAL_UP && id <= ID::RIGHT_STICK_DIGITAL_LEFT;
  const GxGamepadAnalogStick* s = isLeft ? left : isRight ? right : nullptr;
  if (!s) return -1;
  switch (id - (isLeft ? ID::LEFT_STICK_DIGITAL_UP : ID::RIGHT_STICK_DIGITAL_UP)) {  // up, right, down, left
    case 0: return s->rawUp;
    case 1: return s->rawRight;
    case 2: return s->rawDown;
    default: return s->rawLeft;
  }
}

GX_DEFINE_CLASS(GxGamepadMapping, "gx.input.gamepad.mappings.GxGamepadMapping") {
  c.field("supportsMotion", &GxGamepadMapping::supportsMotion)
      .field("supportsPointer", &GxGamepadMapping::supportsPointer)
      .field("leftStick", &GxGamepadMapping::leftStick)
      .field("rightStick", &GxGamepadMapping::rightStick)
      .field("attachment", &GxGamepadMapping::attachment, &GxGamepadMapping::set_attachment)
      .field("manufacturer", &GxGamepadMapping::manufacturer)
      .method("initValues", &GxGamepadMapping::initValues)
      .method("getID", &GxGamepadMapping::getID)
      .method("getRawID", &GxGamepadMapping::getRawID)
      .method("isAxisFlipped", &GxGamepadMapping::isAxisFlipped)
      .method("isAxisForMotion", &GxGamepadMapping::isAxisForMotion)
      .method("set_attachment", &GxGamepadMapping::set_attachment)
      .method("getInputLabel", &GxGamepadMapping::getInputLabel)
      .method("getAnalogStick", &GxGamepadMapping::getAnalogStick)
      .constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
