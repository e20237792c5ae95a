#pragma once
// A container with its own vector drawing, under its children. Drawn into a
// bitmap, it paints its graphics and then its visible children under their
// own transforms, alpha and colour transforms; its own position, alpha and
// colour transform are left out (the caller's matrix places it).
#include "platform/bitmap/Graphics.h"
#include "platform/bitmap/IBitmapDrawable.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/shader/RenderContent.h"

namespace platform {

class Sprite : public DisplayObjectContainer, public IBitmapDrawable, public gpu::RenderContent {
  GX_CLASS(Sprite, DisplayObjectContainer)
 public:
  void construct() { DisplayObjectContainer::construct(); }

  // Made on first use.
  rt::Ref<Graphics> get_graphics();
  bool contentBounds(Bounds& out) const override;
  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip, bool smoothing) override;
  const Graphics* renderGraphics() const override { return graphics_.get(); }

 private:
  rt::Ref<Graphics> graphics_;
};

}  // namespace platform
