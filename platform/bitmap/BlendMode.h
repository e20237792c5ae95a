#pragma once
// The display kit's blend mode names. NORMAL comes first so that a missing
// (null) blend mode reads as NORMAL.
#include "runtime/Enum.h"

namespace platform {

enum class BlendMode {
  NORMAL,
  ADD,
  ALPHA,
  DARKEN,
  DIFFERENCE,
  ERASE,
  HARDLIGHT,
  INVERT,
  LAYER,
  LIGHTEN,
  MULTIPLY,
  OVERLAY,
  SCREEN,
  SHADER,
  SUBTRACT
};

}  // namespace platform

GX_DECLARE_ENUM(platform::BlendMode)
