#pragma once
// Pixel helpers over the display kit's bitmaps: channel-wise merging,
// comparing, colour replacement, frame sheets with spacing and duplicated
// border pixels, and pre-rendered rotation sheets. Static only; the scratch
// matrix makes generateRotations non-reentrant (main thread).
#include "engine/math/GxMatrix.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "platform/bitmap/BitmapData.h"
#include "runtime/Record.h"

namespace gx {

class GxBitmapDataUtil : public rt::Object {
  GX_CLASS(GxBitmapDataUtil, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;

  // Scratch transform of generateRotations; made by the start-up sequence.
  static rt::Ref<GxMatrix> matrix;
  static void bootStatics();
  static void resetStatics();

  // Blends the source area into the destination, each channel out of 256
  // (256 copies the source, 0 keeps the destination). The rectangle and the
  // point are clipped in place, so the caller sees the clipped values; a NaN
  // or infinite value in either does nothing.
  static void merge(const Bitmap& source, const rt::Ref<platform::Rectangle>& sourceRect, const Bitmap& dest,
                    const rt::Ref<platform::Point>& destPoint, int32_t redMultiplier, int32_t greenMultiplier,
                    int32_t blueMultiplier, int32_t alphaMultiplier);
  static int32_t mergeColorComponent(int32_t source, int32_t dest, int32_t multiplier);
  // 0 when equal (or the same bitmap), -3 for different widths, -4 for
  // different heights, else the difference bitmap.
  static rt::Value compare(const Bitmap& a, const Bitmap& b);
  static int32_t getDiff(int32_t a, int32_t b);
  static double getMemorySize(const Bitmap& bitmap);
  // Null when nothing changed and positions were not asked for; else the
  // changed positions (pooled points, row by row) or an empty array.
  static rt::Ref<rt::Array> replaceColor(const Bitmap& bitmap, int32_t color, int32_t newColor,
                                         bool fetchPositions = false, const rt::Ref<GxRect>& region = nullptr);
  static Bitmap addSpacesAndBorders(const Bitmap& bitmap, const rt::Ref<GxPoint>& frameSize = nullptr,
                                    const rt::Ref<GxPoint>& spacing = nullptr,
                                    const rt::Ref<GxPoint>& border = nullptr,
                                    const rt::Ref<GxRect>& region = nullptr);
  static Bitmap copyBorderPixels(const Bitmap& bitmap, int32_t frameWidth, int32_t frameHeight, int32_t spaceX,
                                 int32_t spaceY, int32_t borderX, int32_t borderY, int32_t horizontalFrames,
                                 int32_t verticalFrames);
  // A rotation count below 1 works as 1.
  static Bitmap generateRotations(const Bitmap& brush, int32_t rotations = 16, bool antialiasing = false,
                                  bool autoBuffer = false);
};

}  // namespace gx
