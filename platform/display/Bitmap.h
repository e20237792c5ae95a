#pragma once
// A display object that shows a BitmapData at its own size; setting width or
// height scales it. Several Bitmaps may share one BitmapData.
#include <string>

#include "platform/bitmap/BitmapData.h"
#include "platform/display/DisplayObject.h"
#include "platform/shader/RenderContent.h"

namespace platform {

class Bitmap : public DisplayObject, public IBitmapDrawable, public gpu::RenderContent {
  GX_CLASS(Bitmap, DisplayObject)
 public:
  rt::Ref<BitmapData> bitmapData;
  // "auto", "always" or "never"; kept for the renderer.
  std::string pixelSnapping = "auto";
  bool smoothing = false;

  void construct(const rt::Ref<BitmapData>& data = nullptr, const std::string& snapping = "auto",
                 bool smooth = false) {
    DisplayObject::construct();
    bitmapData = data, pixelSnapping = snapping, smoothing = smooth;
  }
  bool contentBounds(Bounds& out) const override;
  // The pixels alone, smoothed when either the draw or the Bitmap asks for
  // it; the Bitmap's own position, scale, alpha and colour transform are left
  // out (the caller's matrix places and scales it).
  void drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* colorTransform, BlendMode blendMode,
                const PixelRect& clip, bool smoothing) override;
  BitmapData* renderBitmap(bool& smooth) const override {
    smooth = smoothing;
    return bitmapData.get();
  }
};

}  // namespace platform
