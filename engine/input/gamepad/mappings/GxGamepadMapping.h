#pragma once
// The base of every model mapping: translates the model's raw ids (control
// numbers, and the numbers its raw-id class gives the stick directions) to
// the engine's input ids and back, says which axes read inverted or carry
// motion, and labels inputs for display. The base answers as a controller
// with no known controls.
//
// Construction calls set_attachment (when one is given) and then initValues
// as virtual operations, so every mapping is made through rt::New: its
// construct runs on the complete object and reaches the model's overrides.
#include <optional>
#include <string>

#include "engine/input/gamepad/GxGamepadAnalogStick.h"
#include "engine/input/gamepad/GxGamepadAttachment.h"
#include "engine/input/gamepad/mappings/Manufacturer.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxGamepadMapping : public rt::Object {
  GX_CLASS(GxGamepadMapping, rt::Object)
 public:
  bool supportsMotion = false;
  bool supportsPointer = false;
  rt::Ref<GxGamepadAnalogStick> leftStick;
  rt::Ref<GxGamepadAnalogStick> rightStick;
  GxGamepadAttachment attachment = GxGamepadAttachment::NONE;
  std::optional<Manufacturer> manufacturer;

  void construct(std::optional<GxGamepadAttachment> attachment0 = std::nullopt);

  // Fills the model's sticks and support flags; the base has none.
  virtual void initValues() {}
  // The input id of a raw id; NONE for every raw id in the base.
  virtual int32_t getID(int32_t rawID) const;
  // The raw id of an input id; -1 for every id in the base.
  virtual int32_t getRawID(int32_t id) const;
  virtual bool isAxisFlipped(int32_t axisID) const;
  virtual bool isAxisForMotion(int32_t axisID) const;
  virtual GxGamepadAttachment set_attachment(GxGamepadAttachment value);
  // A short display label, or none when the model has no such input.
  virtual std::optional<std::string> getInputLabel(int32_t id) const;

  // leftStick for LEFT_ANALOG_STICK, rightStick for RIGHT_ANALOG_STICK, else null.
  GxGamepadAnalogStick* getAnalogStick(int32_t id) const;

 protected:
  // The stick-direction rule against this mapping's own sticks
  // (MappingTable.h), for mappings that write their getID by hand.
  int32_t stickDirectionID(int32_t rawID) const;

 private:
  // By name an attachment may be null: taken as NONE.
  GxGamepadAttachment setAttachmentByName(std::optional<GxGamepadAttachment> value) {
    return set_attachment(value.value_or(GxGamepadAttachment::NONE));
  }
};

}  // namespace gx
