/*
 * Registers the raw ids of a Wii remote behind a Mayflash adapter and builds its stick
 * descriptions. The names fall into REMOTE, NUNCHUK and CLASSIC groups, all in one class. The
 * three descriptions are empty until initStatics has run, while the ids themselves are constants.
 */
#include "engine/input/gamepad/id/MayflashWiiRemoteID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> MayflashWiiRemoteID::REMOTE_DPAD;
rt::Ref<GxGamepadAnalogStick> MayflashWiiRemoteID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> MayflashWiiRemoteID::RIGHT_ANALOG_STICK;

void MayflashWiiRemoteID::initStatics() {
  // REMOTE_DPAD is the first one assigned, so it serves as the mark that the set has been made.
  if (REMOTE_DPAD) return;
  // The remote's d-pad is described as a stick on axes 0 and 1, the same axes as the left stick
  // below. Its directions have their own ids, 22 to 25 against 26 to 29, and it alone passes a
  // mode; the others leave makeRawStick's mode empty.
  REMOTE_DPAD = makeRawStick(0, 1, 22, 23, 24, 25, GxAnalogToDigitalMode::ONLY_DIGITAL);
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 26, 27, 28, 29);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 26, 27, 28, 29);
}

// Registers a getter that returns the constant, so an id can be read by name but not replaced,
// unlike the staticField entries.
#define GX_RAW_ID(name_) staticGetter(#name_, [] { return MayflashWiiRemoteID::name_; })

GX_DEFINE_CLASS(MayflashWiiRemoteID, "gx.input.gamepad.id.MayflashWiiRemoteID") {
  c.GX_RAW_ID(REMOTE_ONE)
      .GX_RAW_ID(REMOTE_TWO)
      .GX_RAW_ID(REMOTE_A)
      .GX_RAW_ID(REMOTE_B)
      .GX_RAW_ID(REMOTE_MINUS)
      .GX_RAW_ID(REMOTE_PLUS)
      .GX_RAW_ID(REMOTE_HOME)
      .GX_RAW_ID(NUNCHUK_Z)
      .GX_RAW_ID(NUNCHUK_C)
      .GX_RAW_ID(NUNCHUK_DPAD_UP)
      .GX_RAW_ID(NUNCHUK_DPAD_DOWN)
      .GX_RAW_ID(NUNCHUK_DPAD_LEFT)
      .GX_RAW_ID(NUNCHUK_DPAD_RIGHT)
      .GX_RAW_ID(NUNCHUK_MINUS)
      .GX_RAW_ID(NUNCHUK_PLUS)
      .GX_RAW_ID(NUNCHUK_HOME)
      .GX_RAW_ID(NUNCHUK_A)
      .GX_RAW_ID(NUNCHUK_B)
      .GX_RAW_ID(NUNCHUK_ONE)
      .GX_RAW_ID(NUNCHUK_TWO)
      .GX_RAW_ID(CLASSIC_Y)
      .GX_RAW_ID(CLASSIC_X)
      .GX_RAW_ID(CLASSIC_B)
      .GX_RAW_ID(CLASSIC_A)
      .GX_RAW_ID(CLASSIC_L)
      .GX_RAW_ID(CLASSIC_R)
      .GX_RAW_ID(CLASSIC_ZL)
      .GX_RAW_ID(CLASSIC_ZR)
      .GX_RAW_ID(CLASSIC_SELECT)
      .GX_RAW_ID(CLASSIC_START)
      .GX_RAW_ID(CLASSIC_HOME)
      .GX_RAW_ID(CLASSIC_ONE)
      .GX_RAW_ID(CLASSIC_TWO)
      .GX_RAW_ID(CLASSIC_DPAD_UP)
      .GX_RAW_ID(CLASSIC_DPAD_DOWN)
      .GX_RAW_ID(CLASSIC_DPAD_LEFT)
      .GX_RAW_ID(CLASSIC_DPAD_RIGHT)
      .GX_RAW_ID(NUNCHUK_POINTER_X)
      .GX_RAW_ID(NUNCHUK_POINTER_Y)
      .staticField("REMOTE_DPAD", &MayflashWiiRemoteID::REMOTE_DPAD)
      .staticField("LEFT_ANALOG_STICK", &MayflashWiiRemoteID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &MayflashWiiRemoteID::RIGHT_ANALOG_STICK)
      .GX_RAW_ID(LEFT_TRIGGER_FAKE)
      .GX_RAW_ID(RIGHT_TRIGGER_FAKE)
      .GX_RAW_ID(REMOTE_DPAD_UP)
      .GX_RAW_ID(REMOTE_DPAD_DOWN)
      .GX_RAW_ID(REMOTE_DPAD_LEFT)
      .GX_RAW_ID(REMOTE_DPAD_RIGHT);
}

#undef GX_RAW_ID

}  // namespace gx
