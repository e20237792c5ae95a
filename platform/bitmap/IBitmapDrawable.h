#pragma once
// What BitmapData.draw accepts: bitmaps, display objects with vector drawing
// or children, and text fields. One entry point does the whole draw.
#include "platform/bitmap/BlendMode.h"
#include "platform/bitmap/PixelRect.h"
#include "platform/geom/Affine.h"
#include "platform/geom/ColorTransform.h"
#include "runtime/ClassBuilder.h"

namespace platform {

class BitmapData;

class IBitmapDrawable : public rt::Interface {
  GX_INTERFACE(IBitmapDrawable, rt::Interface)
 public:
  // Draws this object into target: matrix maps this object's space to target
  // pixels; the colour transform may be null; clip is in target pixels and is
  // already inside the target. Nothing is cleared first.
  virtual void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform,
                        BlendMode blendMode, const PixelRect& clip, bool smoothing) = 0;
};

}  // namespace platform
