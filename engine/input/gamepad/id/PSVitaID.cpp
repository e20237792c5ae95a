/*
 * Registers the PS Vita raw ids by name and creates its two stick descriptions, which must exist
 * before a stick is looked up.
 */
#include "engine/input/gamepad/id/PSVitaID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> PSVitaID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> PSVitaID::RIGHT_ANALOG_STICK;

void PSVitaID::initStatics() {
  if (LEFT_ANALOG_STICK) return;
  // Uses the same axes and direction numbers as MFiID: 21 to 24 for this stick and 25 to 28 for
  // the right one.
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 21, 22, 23, 24);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 25, 26, 27, 28);
}

#define GX_RAW_ID(name_) staticGetter(#name_, [] { return PSVitaID::name_; })

GX_DEFINE_CLASS(PSVitaID, "gx.input.gamepad.id.PSVitaID") {
  c.GX_RAW_ID(X)
      .GX_RAW_ID(CIRCLE)
      .GX_RAW_ID(SQUARE)
      .GX_RAW_ID(TRIANGLE)
      .GX_RAW_ID(SELECT)
      .GX_RAW_ID(START)
      .GX_RAW_ID(L)
      .GX_RAW_ID(R)
      .GX_RAW_ID(DPAD_UP)
      .GX_RAW_ID(DPAD_DOWN)
      .GX_RAW_ID(DPAD_LEFT)
      .GX_RAW_ID(DPAD_RIGHT)
      .staticField("LEFT_ANALOG_STICK", &PSVitaID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &PSVitaID::RIGHT_ANALOG_STICK);
}

#undef GX_RAW_ID

}  // namespace gx
