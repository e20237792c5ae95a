/*
 * Registers the left Joy-Con's raw ids by name and builds its single stick description.
 */
#include "engine/input/gamepad/id/SwitchJoyconLeftID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> SwitchJoyconLeftID::LEFT_ANALOG_STICK;

void SwitchJoyconLeftID::initStatics() {
  // Once made or replaced, the description stays as it is on later calls.
  if (LEFT_ANALOG_STICK) return;
  // Axes 0 and 1, with up 22, down 23, left 24 and right 25.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 22, 23, 24, 25);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return SwitchJoyconLeftID::name_; })

GX_DEFINE_CLASS(SwitchJoyconLeftID, "gx.input.gamepad.id.SwitchJoyconLeftID") {
  c.GX_RAW_ID(ZL)
      .GX_RAW_ID(DOWN)
      .GX_RAW_ID(RIGHT)
      .GX_RAW_ID(LEFT)
      .GX_RAW_ID(UP)
      .GX_RAW_ID(L)
      .GX_RAW_ID(MINUS)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(SL)
      .GX_RAW_ID(SR)
      .GX_RAW_ID(CAPTURE)
      .staticField("LEFT_ANALOG_STICK", &SwitchJoyconLeftID::LEFT_ANALOG_STICK);
}

#undef GX_RAW_ID

}  // namespace gx
