/*
 * Pairs a lazily created drawing with a container's children for measuring and painting.
 */
#include "platform/display/Sprite.h"

namespace platform {

rt::Ref<Graphics> Sprite::get_graphics() {
  if (!graphics_) graphics_ = rt::New<Graphics>();
  return graphics_;
}

bool Sprite::contentBounds(Bounds& out) const { return graphicsBounds(graphics_.get(), out); }

void Sprite::drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* ct, BlendMode blend,
                      const PixelRect& clip, bool smoothing) {
  // The drawing must go first so that the children cover it; with no drawing the children are
  // still painted.
  if (graphics_) graphics_->drawInto(target, matrix, ct, blend, clip);
  drawChildrenInto(*this, target, matrix, ct, blend, clip, smoothing);
}

GX_DEFINE_CLASS(Sprite, "stagekit.display.Sprite") {
  c.implements<IBitmapDrawable>().property("graphics", &Sprite::get_graphics);
}

}  // namespace platform
