#pragma once
// What the tests read and set inside a typewriter text: the text being
// typed, how much of it shows, its timers, phases and default sound.
#include "engine/addons/text/GxTypeText.h"

template <>
struct gxtest::Access<gx::GxTypeText> {
  static auto& _finalText(gx::GxTypeText& o) { return o._finalText; }
  static auto& _length(gx::GxTypeText& o) { return o._length; }
  static auto& _timer(gx::GxTypeText& o) { return o._timer; }
  static auto& _typing(gx::GxTypeText& o) { return o._typing; }
  static auto& _erasing(gx::GxTypeText& o) { return o._erasing; }
  static auto& _waiting(gx::GxTypeText& o) { return o._waiting; }
  static auto& _cursorTimer(gx::GxTypeText& o) { return o._cursorTimer; }
  static auto& _typingVariation(gx::GxTypeText& o) { return o._typingVariation; }
  static auto& _typeVarPercent(gx::GxTypeText& o) { return o._typeVarPercent; }
  static auto& _sound(gx::GxTypeText& o) { return o._sound; }
};

namespace gxtest {
using TypeTextAccess = Access<gx::GxTypeText>;
}  // namespace gxtest
