#pragma once
// Tests read a frame's private cached matrices and name numbers through this.
#include <string_view>
#include <vector>

#include "engine/graphics/frames/GxFrame.h"

template <>
struct gxtest::Access<gx::GxFrame> {
  static std::vector<double>& tileMatrix(gx::GxFrame& f) { return f.tileMatrix; }
  static std::vector<double>& blitMatrix(gx::GxFrame& f) { return f.blitMatrix; }
  static int32_t nameNumber(std::string_view name, int32_t prefixLength, int32_t postfixLength) {
    return gx::GxFrame::nameNumber(name, prefixLength, postfixLength);
  }
};
