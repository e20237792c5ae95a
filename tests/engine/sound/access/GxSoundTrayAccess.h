#pragma once
// What the tests read inside the volume tray: its bars and its wait timer.
#include "engine/system/GxSoundTray.h"

template <>
struct gxtest::Access<gx::GxSoundTray> {
  static auto& _bars(gx::GxSoundTray& o) { return o._bars; }
  static auto& _timer(gx::GxSoundTray& o) { return o._timer; }
};

namespace gxtest {
using SoundTrayAccess = Access<gx::GxSoundTray>;
}  // namespace gxtest
