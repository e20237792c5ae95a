/*
 * Takes a Bitmap's box and its drawing from the BitmapData it refers to, so without one it has no
 * bounds and paints nothing.
 */
#include "platform/display/Bitmap.h"

namespace platform {

bool Bitmap::contentBounds(Bounds& out) const {
  if (!bitmapData || bitmapData->get_width() <= 0 || bitmapData->get_height() <= 0) return false;
  // Two opposite corners make the box: a 64 by 32 image spans (0, 0) to (64, 32).
  out.add(0, 0);
  out.add(bitmapData->get_width(), bitmapData->get_height());
  return true;
}

void Bitmap::drawInto(BitmapData& target, const Affine& matrix, const ColorTransform* ct, BlendMode blend,
                      const PixelRect& clip, bool smooth) {
  if (bitmapData) bitmapData->drawInto(target, matrix, ct, blend, clip, smooth || smoothing);
}

GX_DEFINE_CLASS(Bitmap, "stagekit.display.Bitmap") {
  c.implements<IBitmapDrawable>()
      .field("bitmapData", &Bitmap::bitmapData)
      .field("pixelSnapping", &Bitmap::pixelSnapping)
      .field("smoothing", &Bitmap::smoothing)
      .constructor<rt::Ref<BitmapData>, std::string, bool>({rt::Value(), "auto", false});
}

}  // namespace platform
