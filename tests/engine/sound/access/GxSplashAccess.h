#pragma once
// What the tests read inside the splash state: the logo, the caption and the
// next step.
#include "engine/system/GxSplash.h"

template <>
struct gxtest::Access<gx::GxSplash> {
  static auto& _sprite(gx::GxSplash& o) { return o._sprite; }
  static auto& _text(gx::GxSplash& o) { return o._text; }
  static auto& _curPart(gx::GxSplash& o) { return o._curPart; }
};

namespace gxtest {
using SplashAccess = Access<gx::GxSplash>;
}  // namespace gxtest
