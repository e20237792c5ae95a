/*
 * Supplies the default behaviour of a mapping, in which no input is known in either direction
 * until a subclass overrides the queries. Labels are built on getRawID, so a subclass that answers
 * raw ids gets the base labels with no further code.
 */
#include "engine/input/gamepad/mappings/GxGamepadMapping.h"

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/mappings/MappingTable.h"

namespace gx {

using ID = GxGamepadInputID;

void GxGamepadMapping::construct(std::optional<GxGamepadAttachment> attachment0) {
  rt::Object::construct();
  // The reset comes before the virtual calls, so that what an override sets there is not wiped.
  attachment = GxGamepadAttachment::NONE;
  supportsMotion = supportsPointer = false;
  // The attachment must be set before initValues, which may choose its table by it. Without an
  // argument set_attachment is not called and NONE stays.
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
  // An id the model cannot produce gets no label, even if the label table has one.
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
  // The gx:: is needed because this member hides the free function of the same name.
  return gx::stickDirectionID(leftStick.get(), rightStick.get(), rawID);
}

GX_DEFINE_CLASS(GxGamepadMapping, "gx.input.gamepad.mappings.GxGamepadMapping") {
  // Writing the attachment by name goes through set_attachment, so a model's override runs and can
  // change its sticks too.
  c.field("supportsMotion", &GxGamepadMapping::supportsMotion)
      .field("supportsPointer", &GxGamepadMapping::supportsPointer)
      .field("leftStick", &GxGamepadMapping::leftStick)
      .field("rightStick", &GxGamepadMapping::rightStick)
      .field("attachment", &GxGamepadMapping::attachment, &GxGamepadMapping::setAttachmentByName)
      .field("manufacturer", &GxGamepadMapping::manufacturer)
      .method("initValues", &GxGamepadMapping::initValues)
      .method("getID", &GxGamepadMapping::getID)
      .method("getRawID", &GxGamepadMapping::getRawID)
      .method("isAxisFlipped", &GxGamepadMapping::isAxisFlipped)
      .method("isAxisForMotion", &GxGamepadMapping::isAxisForMotion)
      .method("set_attachment", &GxGamepadMapping::setAttachmentByName)
      .method("getInputLabel", &GxGamepadMapping::getInputLabel)
      .method("getAnalogStick", &GxGamepadMapping::getAnalogStick)
      .constructor<std::optional<GxGamepadAttachment>>();
}

}  // namespace gx
