#pragma once
// The direction in which a progress bar's filled part grows. The first two
// and the HORIZONTAL ones run along the bar's width, the rest along its
// height.
#include <cstdint>

#include "runtime/Enum.h"

namespace gx {
enum class GxBarFillDirection : int32_t {
  LEFT_TO_RIGHT,
  RIGHT_TO_LEFT,
  TOP_TO_BOTTOM,
  BOTTOM_TO_TOP,
  HORIZONTAL_INSIDE_OUT,
  HORIZONTAL_OUTSIDE_IN,
  VERTICAL_INSIDE_OUT,
  VERTICAL_OUTSIDE_IN
};

inline bool isHorizontal(GxBarFillDirection d) {
  return d == GxBarFillDirection::LEFT_TO_RIGHT || d == GxBarFillDirection::RIGHT_TO_LEFT ||
         d == GxBarFillDirection::HORIZONTAL_INSIDE_OUT || d == GxBarFillDirection::HORIZONTAL_OUTSIDE_IN;
}
}  // namespace gx

GX_DECLARE_ENUM(gx::GxBarFillDirection)
