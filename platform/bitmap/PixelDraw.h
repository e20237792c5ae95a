#pragma once
// Transformed drawing of straight-alpha pixels into a bitmap: each destination
// pixel whose centre maps (through the inverse matrix) inside the source is
// sampled there, nearest or bilinear in premultiplied space, colour
// transformed, blended and composited source-over.
#include <cstdint>

#include "platform/bitmap/BitmapData.h"

namespace platform {

void drawPixels(BitmapData& target, const uint32_t* src, int32_t srcWidth, int32_t srcHeight, const Affine& matrix,
                const ColorTransform* colorTransform, BlendMode blendMode, const PixelRect& clip, bool smoothing);

}  // namespace platform
