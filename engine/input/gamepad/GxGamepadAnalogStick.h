#pragma once
// One analog stick of a model: its two axis numbers and the raw ids of the
// inputs it holds while pushed past its digital threshold. The models'
// raw-id classes make them; the gamepad only reads them.
#include <optional>
#include <string>

#include "engine/input/gamepad/GxAnalogToDigitalMode.h"
#include "runtime/ClassBuilder.h"

namespace gx {

// The optional settings of a stick, read by name; an absent (or null) field
// keeps the stick's default.
class GxGamepadAnalogStickSettings : public rt::Object {
  GX_CLASS(GxGamepadAnalogStickSettings, rt::Object)
 public:
  std::optional<int32_t> up, down, left, right;
  std::optional<double> threshold;
  std::optional<GxAnalogToDigitalMode> mode;
  void construct() {}
  // The four directions, the usual settings of a model's stick.
  static rt::Ref<GxGamepadAnalogStickSettings> directions(int32_t up0, int32_t down0, int32_t left0, int32_t right0);
};

class GxGamepadAnalogStick : public rt::Object {
  GX_CLASS(GxGamepadAnalogStick, rt::Object)
 public:
  int32_t x = 0;
  int32_t y = 0;
  int32_t rawUp = -1;
  int32_t rawDown = -1;
  int32_t rawLeft = -1;
  int32_t rawRight = -1;
  double digitalThreshold = 0.5;
  GxAnalogToDigitalMode mode = GxAnalogToDigitalMode::BOTH;

  void construct(int32_t x0 = 0, int32_t y0 = 0, const rt::Ref<GxGamepadAnalogStickSettings>& settings = nullptr);
  std::string toString() const override;
};

}  // namespace gx
