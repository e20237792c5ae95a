#pragma once
// What a display object with something to show gives the stage's renderer:
// its Graphics (shapes, sprites) or its bitmap (bitmaps, text fields).
namespace platform {
class Graphics;
class BitmapData;
}  // namespace platform

namespace platform::gpu {

class RenderContent {
 public:
  virtual ~RenderContent() = default;
  virtual const Graphics* renderGraphics() const { return nullptr; }
  // Drawn as a textured quad of the bitmap's size in the object's space.
  virtual BitmapData* renderBitmap(bool& smoothing) const {
    (void)smoothing;
    return nullptr;
  }
  // Where the bitmap's top-left sits in the object's space (text fields keep
  // their rendering a little outside their box).
  virtual void renderBitmapOffset(double& x, double& y) const { x = y = 0; }
};

}  // namespace platform::gpu
