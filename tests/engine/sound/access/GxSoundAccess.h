#pragma once
// What the tests read inside a sound: its platform sound, its channel and
// the transform that carries the applied volume.
#include "engine/sound/GxSound.h"

template <>
struct gxtest::Access<gx::GxSound> {
  static auto& _channel(const gx::GxSound& o) { return o._channel; }
  static auto& _transform(const gx::GxSound& o) { return o._transform; }
  static auto& _sound(gx::GxSound& o) { return o._sound; }
};

namespace gxtest {
using SoundAccess = Access<gx::GxSound>;
}  // namespace gxtest
