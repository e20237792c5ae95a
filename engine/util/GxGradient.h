#pragma once
// Linear colour gradients rendered into bitmaps through the display kit's
// gradient fills. Colours are GxColor values (0xAARRGGBB as int32); rotation
// is in degrees (90: first colour at the top, 0: at the left). Static only.
#include <vector>

#include "platform/bitmap/BitmapData.h"
#include "platform/geom/Matrix.h"
#include "runtime/Record.h"

namespace gx {

class GxSprite;

class GxGradient : public rt::Object {
  GX_CLASS(GxGradient, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;
  using Colors = std::vector<int32_t>;

  // The fill parameters of a gradient.
  struct Description {
    rt::Ref<platform::Matrix> matrix;
    std::vector<double> ratio;  // 0 .. 255
    std::vector<double> alpha;  // 0 .. 1
  };
  static Description describe(int32_t width, int32_t height, const Colors& colors, int32_t chunkSize = 1,
                              int32_t rotation = 90);
  // The same as a record {matrix, ratio, alpha}.
  static rt::Ref<rt::Record> createGradientMatrix(int32_t width, int32_t height, const Colors& colors,
                                                  int32_t chunkSize = 1, int32_t rotation = 90);
  // Column 0 of the gradient bitmap, top to bottom.
  static Colors createGradientArray(int32_t width, int32_t height, const Colors& colors, int32_t chunkSize = 1,
                                    int32_t rotation = 90, bool interpolate = true);
  // A new transparent bitmap; sizes of 0 become 1. With a chunk size above 1
  // the gradient has height / chunk rows, each drawn as a band of chunk rows;
  // rows below the last whole band stay transparent. One colour draws flat;
  // no colours draw nothing.
  static Bitmap createGradientBitmapData(int32_t width, int32_t height, const Colors& colors, int32_t chunkSize = 1,
                                         int32_t rotation = 90, bool interpolate = true);
  // Blends a gradient, clipped to the target's size, over the target at (x, y).
  static Bitmap overlayGradientOnBitmapData(const Bitmap& target, int32_t width, int32_t height, const Colors& colors,
                                            int32_t x = 0, int32_t y = 0, int32_t chunkSize = 1,
                                            int32_t rotation = 90, bool interpolate = true);
  // A new sprite whose pixels are the gradient bitmap.
  static rt::Ref<GxSprite> createGradientGxSprite(int32_t width, int32_t height, const Colors& colors,
                                                  int32_t chunkSize = 1, int32_t rotation = 90,
                                                  bool interpolate = true);
  // Stamps a gradient, clipped to the target's size, into the target's
  // graphic at (x, y); raises as stamping does when the target has none.
  static rt::Ref<GxSprite> overlayGradientOnGxSprite(const rt::Ref<GxSprite>& target, int32_t width, int32_t height,
                                                     const Colors& colors, int32_t x = 0, int32_t y = 0,
                                                     int32_t chunkSize = 1, int32_t rotation = 90,
                                                     bool interpolate = true);
};

}  // namespace gx
