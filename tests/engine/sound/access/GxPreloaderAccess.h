#pragma once
// What the tests read inside the engine's loading screen: its layers.
#include "engine/system/GxPreloader.h"

template <>
struct gxtest::Access<gx::GxPreloader> {
  static auto& _buffer(gx::GxPreloader& o) { return o._buffer; }
  static auto& _bmpBar(gx::GxPreloader& o) { return o._bmpBar; }
  static auto& _text(gx::GxPreloader& o) { return o._text; }
  static auto& _logo(gx::GxPreloader& o) { return o._logo; }
  static auto& _logoGlow(gx::GxPreloader& o) { return o._logoGlow; }
};

namespace gxtest {
using PreloaderAccess = Access<gx::GxPreloader>;
}  // namespace gxtest
