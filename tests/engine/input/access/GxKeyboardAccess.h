#pragma once
// What the tests read inside the keyboard: the correction table and the
// code it makes of a key event.
#include "engine/input/GxKeyboard.h"

template <>
struct gxtest::Access<gx::GxKeyboard> {
  static auto& _nativeCorrection(gx::GxKeyboard& o) { return o._nativeCorrection; }
  static int32_t correct(const gx::GxKeyboard& o, int32_t charCode, int32_t keyCode) {
    return o.correct(charCode, keyCode);
  }
  static int32_t resolveKeyCode(gx::GxKeyboard& o, const rt::Ref<platform::KeyboardEvent>& event) {
    return o.resolveKeyCode(event);
  }
};

namespace gxtest {
using KeyboardAccess = Access<gx::GxKeyboard>;
}  // namespace gxtest
