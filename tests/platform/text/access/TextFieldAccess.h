#pragma once
// Tests draw a text field straight onto a surface and watch its identity
// rendering through this.
#include <cstdint>

#include "platform/text/TextField.h"

template <>
struct gxtest::Access<platform::TextField> {
  static uint64_t changeCount(const platform::TextField& t) { return t.changeCount(); }
  static void renderAt(platform::TextField& t, const platform::PixelSurface& dst, int32_t ox, int32_t oy,
                       const platform::PixelBox* clip = nullptr) {
    t.renderAt(dst, ox, oy, clip);
  }
  static rt::Ref<platform::BitmapData> identityBitmap(platform::TextField& t, int32_t& offsetX, int32_t& offsetY) {
    return t.identityBitmap(offsetX, offsetY);
  }
};
