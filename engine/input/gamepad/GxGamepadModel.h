#pragma once
// The controller model of a pad (guessed from the device's name by the
// manager); it decides the pad's mapping. The indices are the declaration
// order; UNKNOWN is the last (11).
#include "runtime/Enum.h"

namespace gx {

enum class GxGamepadModel {
  LOGITECH,
  OUYA,
  PS4,
  PSVITA,
  XINPUT,
  MAYFLASH_WII_REMOTE,
  WII_REMOTE,
  MFI,
  SWITCH_PRO,
  SWITCH_JOYCON_LEFT,
  SWITCH_JOYCON_RIGHT,
  UNKNOWN,
};

}  // namespace gx

GX_DECLARE_ENUM(gx::GxGamepadModel)
