/*
 * Converts between literal pixel grids and bitmaps, so that a test can compare a whole picture
 * with one equality. Both directions go row by row with one 0xAARRGGBB value per pixel, so pixel
 * (x, y) is at index y * width + x.
 */
#pragma once
// Grids of pixels for exact bitmap tests.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap/BitmapData.h"

namespace gxtest {

using Grid = std::vector<uint32_t>;

// px must hold at least w * h values, as its size is not checked.
inline rt::Ref<platform::BitmapData> bitmapOf(int32_t w, int32_t h, const Grid& px, bool transparent = true) {
  auto b = rt::New<platform::BitmapData>(w, h, transparent, 0);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b->setPixel32(x, y, int32_t(px[size_t(y * w + x)]));
  return b;
}

inline Grid gridOf(const platform::BitmapData& b) {
  Grid g;
  for (int32_t y = 0; y < b.get_height(); ++y)
    for (int32_t x = 0; x < b.get_width(); ++x) g.push_back(uint32_t(b.getPixel32(x, y)));
  return g;
}

inline rt::Ref<platform::Rectangle> rect(double x, double y, double w, double h) {
  return rt::New<platform::Rectangle>(x, y, w, h);
}
inline rt::Ref<platform::Point> point(double x, double y) { return rt::New<platform::Point>(x, y); }

}  // namespace gxtest
