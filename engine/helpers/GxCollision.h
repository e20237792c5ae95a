#pragma once
// Pixel-level collision: whether two sprites overlap in a pixel opaque
// enough in both (their current frames at their screen positions on one
// camera), whether a point hits an opaque enough pixel of a sprite, and four
// solid walls along a camera's view.
//
// A rotated sprite is tested by rendering its frame into a scratch bitmap
// from the bitmap pool, over the 2r square around its origin (r the
// distance from the frame's corner to the origin). Overlap pixel k is
// (k mod w, k div w) from each read rectangle's origin; a pixel outside a
// test bitmap, or outside the requested area of a pooled one, reads alpha 0,
// so what an earlier call left in a larger pooled bitmap never counts.
//
// Static only, main thread only: the scratch objects are made once and
// reused, so a test allocates nothing once the buffers and the pool are
// warm.
#include <cstdint>
#include <vector>

#include "engine/math/GxMatrix.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/bitmap/PixelRect.h"
#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class GxCamera;
class GxGroup;
class GxSprite;

class GxCollision : public rt::Object {
  GX_CLASS(GxCollision, rt::Object)
 public:
  static rt::Ref<GxPoint> pointA, pointB;
  static rt::Ref<GxPoint> centerA, centerB;
  static rt::Ref<GxMatrix> matrixA, matrixB;
  static rt::Ref<GxMatrix> testMatrix;
  static rt::Ref<GxRect> boundsA, boundsB;
  static rt::Ref<GxRect> intersect;
  static rt::Ref<platform::Rectangle> flashRect;

  // Made by the helpers' boot after the pools; dropped by its reset.
  static void bootStatics();
  static void resetStatics();

  // True when some pixel of the overlap has alpha >= tolerance in both.
  // A null camera is the main camera.
  static bool pixelPerfectCheck(const rt::Ref<GxSprite>& contact, const rt::Ref<GxSprite>& target,
                                int32_t alphaTolerance = 1, rt::Ref<GxCamera> camera = nullptr);
  // World position, no scroll, offset or rotation; edges inclusive (the far
  // edges read 0). The alpha byte is scaled by the sprite's alpha.
  static bool pixelPerfectPointCheck(int32_t pointX, int32_t pointY, const rt::Ref<GxSprite>& target,
                                     int32_t alphaTolerance = 1);
  // Left, right, top, bottom walls: inactive, immovable, not moving tile
  // blocks, outside the view or inside it.
  static rt::Ref<GxGroup> createCameraWall(const rt::Ref<GxCamera>& camera, bool placeOutside, int32_t thickness,
                                           bool adjustWorldBounds = false);

 private:
  using Bitmap = rt::Ref<platform::BitmapData>;
  // The alpha bytes of both read rectangles (grown, never shrunk).
  static std::vector<uint8_t> alphaA_, alphaB_;

  static void screenBounds(const GxSprite& sprite, const GxCamera& camera, bool rotated, GxPoint& point,
                           GxPoint& center, GxRect& bounds);
  // The sprite's frame rotated about its origin into a pooled bitmap the
  // size of its bounds.
  static Bitmap rotatedFrame(const GxSprite& sprite, const Bitmap& frame, const GxRect& bounds);
  static void readOverlap(const Bitmap& bitmap, const GxMatrix& offset, int32_t width, int32_t height,
                        const platform::PixelRect& within, GxRect& readRect, std::vector<uint8_t>& out);
  static bool scan(size_t count, int32_t tolerance);
};

}  // namespace gx
