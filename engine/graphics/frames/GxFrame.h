#pragma once
// One drawable region of a cached graphic with everything needed to place it
// inside the image it stands for: the untrimmed size (sourceSize), where the
// stored pixels sit inside it (offset), the quarter turn to undo (angle) and
// the stored mirroring. The matrices from stored pixels to the untrimmed image
// are computed once, when the frame is pushed into its collection, so drawing
// a frame copies six numbers plus at most a quarter turn and two flips.
//
// A region holding NaN stays NaN, but the matrices and the pixel helpers
// treat it as empty. The scratch objects make every frame non-reentrant: main
// thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/GxMatrix.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/util/IGxDestroyable.h"
#include "platform/bitmap/BitmapData.h"

namespace gx {

class GxGraphic;

// Values of GxFrame::angle.
struct GxFrameTurn {
  static constexpr int32_t NONE = 0;
  static constexpr int32_t POSITIVE_90 = 90;
  static constexpr int32_t NEGATIVE_90 = -90;
};
// Values of GxFrame::type.
struct GxFrameKind {
  static constexpr int32_t NORMAL = 0;
  static constexpr int32_t EMPTY = 2;
};

class GxFrame : public rt::Object, public IGxDestroyable {
  GX_CLASS(GxFrame, rt::Object)
 public:
  using Bitmap = rt::Ref<platform::BitmapData>;

  std::optional<std::string> name;
  rt::Ref<GxRect> frame;
  rt::Ref<GxRect> uv;
  GxGraphic* parent = nullptr;  // not owned
  int32_t angle = GxFrameTurn::NONE;
  bool flipX = false;
  bool flipY = false;
  rt::Ref<GxPoint> sourceSize;
  rt::Ref<GxPoint> offset;
  int32_t type = GxFrameKind::NORMAL;

 private:
  // The sprites showing this frame (GxShownFrame), counted apart from the
  // object's own count: a sheet's frames change hands on every frame of
  // every playing sprite, and an atomic count on an object all of them
  // share waits for the memory traffic before it. Sprites live on the main
  // thread only, so this count is plain; together the holders take one
  // reference of the object's own.
  int32_t shownBy_ = 0;

 public:

  void construct(GxGraphic* parent, int32_t angle = 0, bool flipX = false, bool flipY = false);

  rt::Ref<GxRect> set_frame(const rt::Ref<GxRect>& region);
  void cacheFrameMatrix();
  GxMatrix* prepareMatrix(GxMatrix* m, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
  // The cached (a, b, c, d, tx, ty) prepareMatrix starts from; null when
  // there is none (it starts from the identity then).
  const double* tileMatrixValues() const { return tileMatrix.size() == 6 ? tileMatrix.data() : nullptr; }
  GxMatrix* rotateAndFlip(GxMatrix* m, int32_t rotation = 0, bool flipX = false, bool flipY = false) const;
  GxMatrix* prepareBlitMatrix(GxMatrix* m, bool useFrame = true) const;
  GxMatrix* prepareTransformedBlitMatrix(GxMatrix* m, int32_t rotation = 0, bool flipX = false,
                                         bool flipY = false) const;
  GxMatrix* fillBlitMatrix(GxMatrix* m) const;
  rt::Ref<platform::Rectangle> getDrawFrameRect(const rt::Ref<platform::Matrix>& m);
  // Null when a new bitmap is refused (an oversize source size).
  Bitmap checkInputBitmap(Bitmap target = nullptr, const rt::Ref<platform::Point>& point = nullptr,
                          int32_t rotation = 0, bool merge = false, bool disposeIfDifferent = false);
  Bitmap paint(Bitmap target = nullptr, rt::Ref<platform::Point> point = nullptr, bool merge = false,
               bool disposeIfDifferent = false);
  Bitmap paintRotatedAndFlipped(Bitmap target = nullptr, rt::Ref<platform::Point> point = nullptr,
                                int32_t rotation = 0, bool flipX = false, bool flipY = false, bool merge = false,
                                bool disposeIfDifferent = false);
  rt::Ref<GxFrame> clipTo(const rt::Ref<GxRect>& r, rt::Ref<GxFrame> clipped = nullptr);
  rt::Ref<GxFrame> subFrameTo(const rt::Ref<GxRect>& r, rt::Ref<GxFrame> sub = nullptr);
  rt::Ref<GxFrame> setBorderTo(const rt::Ref<GxPoint>& border, rt::Ref<GxFrame> target = nullptr);
  rt::Ref<GxFrame> copyTo(rt::Ref<GxFrame> clone = nullptr);
  // Asks the memory system for the parts a refill or a draw reads (region,
  // texture rectangle, size, offset, cached matrices); changes nothing.
  void prefetchParts() const;
  // copyTo into a copy that owns its region, size, offset and texture
  // rectangle, refilled in place with no pool or reference traffic (a
  // sprite's drawn frame on every frame change); false, and nothing
  // changed, for any other target.
  bool refillCopy(GxFrame& target) const;
  void destroy() override;
  // "(name: idle0000)".
  std::string toString() const override;

  // One more or one fewer sprite showing the frame (main thread only): the
  // first takes a reference, the last gives it back (which may free the
  // frame).
  void holdShown() noexcept {
    if (shownBy_++ == 0) retainRef();
  }
  void releaseShown() noexcept {
    if (--shownBy_ == 0) releaseRef();
  }

  // Orders by the number between a prefix and a postfix of the names
  // (stable: equal numbers keep their order).
  static void sort(std::vector<rt::Ref<GxFrame>>& frames, int32_t prefixLength, int32_t postfixLength);
  static int32_t sortByName(const rt::Ref<GxFrame>& frame1, const rt::Ref<GxFrame>& frame2, int32_t prefixLength,
                            int32_t postfixLength);

 private:
  // Scratch objects of the pixel helpers and the matrix caching.
  rt::Ref<platform::Point> point1;
  rt::Ref<platform::Point> point2;
  rt::Ref<platform::Rectangle> rect;
  rt::Ref<GxMatrix> matrix;
  // (a, b, c, d, tx, ty); empty after destroy.
  std::vector<double> tileMatrix;
  std::vector<double> blitMatrix;

  // The integer of a name part: decimal (held at the int32 limits) or "0x"
  // hexadecimal; no digits is 0.
  static int32_t nameNumber(std::string_view name, int32_t prefixLength, int32_t postfixLength);

  // uv from frame and the parent's size.
  void storeUv();
  // The shared first step of clipTo, subFrameTo and copyTo.
  rt::Ref<GxFrame> prepareTarget(rt::Ref<GxFrame> target) const;
  // Intersects the upright box with r shifted by (sx, sy); a new rectangle.
  rt::Ref<GxRect> uprightArea(const rt::Ref<GxRect>& r, double sx, double sy) const;
  // Carries an upright area back to the stored orientation and stores it.
  void storeArea(const rt::Ref<GxFrame>& target, rt::Ref<GxRect> area) const;
  void applyTurn(GxMatrix* m, double w, double h) const;
  // A cut that missed the frame: EMPTY over the zero rectangle.
  static rt::Ref<GxFrame> markEmpty(const rt::Ref<GxFrame>& target, rt::Ref<GxRect> area);
};

// NaN as 0, then truncation toward zero held at the int32 limits. Inline:
// every frame change of a sprite asks it for the frame's size.
inline int32_t frameInt(double v) noexcept {
  if (v != v) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return int32_t(v);
}

}  // namespace gx
