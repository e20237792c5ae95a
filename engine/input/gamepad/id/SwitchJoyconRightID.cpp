/*
 * Makes the stick description for the right Joy-Con's raw ids and registers the ids by name, so
 * that lookups by string read the same constants as C++ code.
 */
#include "engine/input/gamepad/id/SwitchJoyconRightID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> SwitchJoyconRightID::LEFT_ANALOG_STICK;

void SwitchJoyconRightID::initStatics() {
  // A repeat call keeps the stick already there, including one replaced by name.
  if (LEFT_ANALOG_STICK) return;
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 22, 23, 24, 25);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return SwitchJoyconRightID::name_; })

GX_DEFINE_CLASS(SwitchJoyconRightID, "gx.input.gamepad.id.SwitchJoyconRightID") {
  c.GX_RAW_ID(ZR)
      .GX_RAW_ID(A)
      .GX_RAW_ID(X)
      .GX_RAW_ID(B)
      .GX_RAW_ID(Y)
      .GX_RAW_ID(R)
      .GX_RAW_ID(HOME)
      .GX_RAW_ID(PLUS)
      .GX_RAW_ID(LEFT_STICK_CLICK)
      .GX_RAW_ID(SL)
      .GX_RAW_ID(SR)
      .staticField("LEFT_ANALOG_STICK", &SwitchJoyconRightID::LEFT_ANALOG_STICK);
}

#undef GX_RAW_ID

}  // namespace gx
