#pragma once
// A display object that shows one vector drawing.
#include "platform/bitmap/Graphics.h"
#include "platform/bitmap/IBitmapDrawable.h"
#include "platform/display/DisplayObject.h"
#include "platform/shader/RenderContent.h"

namespace platform {

class Shape : public DisplayObject, public IBitmapDrawable, public gpu::RenderContent {
  GX_CLASS(Shape, DisplayObject)
 public:
  void construct() { DisplayObject::construct(); }

  // Made on first use.
  rt::Ref<Graphics> get_graphics();
  bool contentBounds(Bounds& out) const override;
  // The drawing alone: the shape's own position, alpha and colour transform
  // are left out (the caller's matrix places it).
  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip, bool smoothing) override;
  const Graphics* renderGraphics() const override { return graphics_.get(); }

 private:
  rt::Ref<Graphics> graphics_;
};

}  // namespace platform
