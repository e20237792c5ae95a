/*
 * Gives a display object one drawing that is created on demand. Until get_graphics is first called
 * graphics_ stays null, so drawInto paints nothing and the bounds helper is handed null.
 */
#include "platform/display/Shape.h"

#include "platform/display/DisplayObjectContainer.h"

namespace platform {

rt::Ref<Graphics> Shape::get_graphics() {
  if (!graphics_) graphics_ = rt::New<Graphics>();
  return graphics_;
}

bool Shape::contentBounds(Bounds& out) const { return graphicsBounds(graphics_.get(), out); }

void Shape::drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* ct, BlendMode blend,
                     const PixelRect& clip, bool) {
  if (graphics_) graphics_->drawInto(target, matrix, ct, blend, clip);
}

GX_DEFINE_CLASS(Shape, "stagekit.display.Shape") {
  c.implements<IBitmapDrawable>().property("graphics", &Shape::get_graphics);
}

}  // namespace platform
