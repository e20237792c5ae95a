#pragma once
// One input a pad keeps per raw id: a control's press state against the dead
// zone (or a stick direction's), with the control's latest value.
#include "engine/input/GxInput.h"

namespace gx {

class GxGamepadButton : public GxInput {
  GX_CLASS(GxGamepadButton, GxInput)
 public:
  // The control's value at the pad's latest update; stick directions keep 0.
  double value = 0;
  void construct(int32_t id = 0) {
    value = 0;
    GxInput::construct(id);
  }
};

}  // namespace gx
