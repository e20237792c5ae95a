/*
 * Makes three stick descriptions for the Wii remote and registers the raw ids of its bare, Nunchuk
 * and Classic forms in one class. The stick objects are null until initStatics has run, while the
 * numeric ids need no set-up.
 */
#include "engine/input/gamepad/id/WiiRemoteID.h"

#include "engine/input/gamepad/id/RawStick.h"

namespace gx {

rt::Ref<GxGamepadAnalogStick> WiiRemoteID::REMOTE_DPAD;
rt::Ref<GxGamepadAnalogStick> WiiRemoteID::LEFT_ANALOG_STICK;
rt::Ref<GxGamepadAnalogStick> WiiRemoteID::RIGHT_ANALOG_STICK;

void WiiRemoteID::initStatics() {
  // REMOTE_DPAD is made first and stands for all three, so a repeat call makes nothing and keeps
  // sticks replaced by name.
  if (REMOTE_DPAD) return;
  // The d-pad shares axes 0 and 1 with the left stick but has its own directions, 22 to 25 against
  // 28 to 31, so a direction number tells the two apart. 26 and 27 are left out because
  // REMOTE_DPAD_X and REMOTE_DPAD_Y use them.
  REMOTE_DPAD = makeRawStick(0, 1, 22, 23, 24, 25, GxAnalogToDigitalMode::ONLY_DIGITAL);
  LEFT_ANALOG_STICK = makeRawStick(0, 1, 28, 29, 30, 31);
  RIGHT_ANALOG_STICK = makeRawStick(2, 3, 32, 33, 34, 35);
}

// The lambda returns the constant by value, and #name_ keeps the registered name equal to the C++
// one.
#define GX_RAW_ID(name_) staticGetter(#name_, [] { return WiiRemoteID::name_; })

GX_DEFINE_CLASS(WiiRemoteID, "gx.input.gamepad.id.WiiRemoteID") {
  c.GX_RAW_ID(REMOTE_ONE)
      .GX_RAW_ID(REMOTE_TWO)
      .GX_RAW_ID(REMOTE_A)
      .GX_RAW_ID(REMOTE_B)
      .GX_RAW_ID(REMOTE_PLUS)
      .GX_RAW_ID(REMOTE_MINUS)
      .GX_RAW_ID(REMOTE_HOME)
      .GX_RAW_ID(NUNCHUK_A)
      .GX_RAW_ID(NUNCHUK_B)
      .GX_RAW_ID(NUNCHUK_C)
      .GX_RAW_ID(NUNCHUK_Z)
      .GX_RAW_ID(NUNCHUK_ONE)
      .GX_RAW_ID(NUNCHUK_TWO)
      .GX_RAW_ID(NUNCHUK_PLUS)
      .GX_RAW_ID(NUNCHUK_MINUS)
      .GX_RAW_ID(NUNCHUK_HOME)
      .GX_RAW_ID(NUNCHUK_DPAD_UP)
      .GX_RAW_ID(NUNCHUK_DPAD_DOWN)
      .GX_RAW_ID(NUNCHUK_DPAD_LEFT)
      .GX_RAW_ID(NUNCHUK_DPAD_RIGHT)
      .GX_RAW_ID(CLASSIC_A)
      .GX_RAW_ID(CLASSIC_B)
      .GX_RAW_ID(CLASSIC_Y)
      .GX_RAW_ID(CLASSIC_X)
      .GX_RAW_ID(CLASSIC_L)
      .GX_RAW_ID(CLASSIC_R)
      .GX_RAW_ID(CLASSIC_ZL)
      .GX_RAW_ID(CLASSIC_ZR)
      .GX_RAW_ID(CLASSIC_START)
      .GX_RAW_ID(CLASSIC_SELECT)
      .GX_RAW_ID(CLASSIC_HOME)
      .GX_RAW_ID(CLASSIC_ONE)
      .GX_RAW_ID(CLASSIC_TWO)
      .GX_RAW_ID(CLASSIC_DPAD_UP)
      .GX_RAW_ID(CLASSIC_DPAD_DOWN)
      .GX_RAW_ID(CLASSIC_DPAD_LEFT)
      .GX_RAW_ID(CLASSIC_DPAD_RIGHT)
      .GX_RAW_ID(REMOTE_TILT_PITCH)
      .GX_RAW_ID(REMOTE_TILT_ROLL)
      .GX_RAW_ID(NUNCHUK_TILT_PITCH)
      .GX_RAW_ID(NUNCHUK_TILT_ROLL)
      .GX_RAW_ID(REMOTE_NULL_AXIS)
      .GX_RAW_ID(NUNCHUK_NULL_AXIS)
      .staticField("REMOTE_DPAD", &WiiRemoteID::REMOTE_DPAD)
      .staticField("LEFT_ANALOG_STICK", &WiiRemoteID::LEFT_ANALOG_STICK)
      .staticField("RIGHT_ANALOG_STICK", &WiiRemoteID::RIGHT_ANALOG_STICK)
      .GX_RAW_ID(LEFT_TRIGGER_FAKE)
      .GX_RAW_ID(RIGHT_TRIGGER_FAKE)
      .GX_RAW_ID(REMOTE_DPAD_UP)
      .GX_RAW_ID(REMOTE_DPAD_DOWN)
      .GX_RAW_ID(REMOTE_DPAD_LEFT)
      .GX_RAW_ID(REMOTE_DPAD_RIGHT)
      .GX_RAW_ID(REMOTE_DPAD_X)
      .GX_RAW_ID(REMOTE_DPAD_Y);
}

#undef GX_RAW_ID

}  // namespace gx
