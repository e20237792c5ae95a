// The gradient functions that make or paint sprites live with the sprites;
// by name they answer on the gradient class.
#include "engine/render/GxGradientSprites.h"

#include "engine/render/GxSprite.h"
#include "engine/util/GxGradient.h"
#include "runtime/Numbers.h"

namespace gx {

using Bitmap = GxGradient::Bitmap;
using Colors = GxGradient::Colors;

rt::Ref<GxSprite> GxGradient::createGradientGxSprite(int32_t width, int32_t height, const Colors& colors,
                                                     int32_t chunkSize, int32_t rotation, bool interpolate) {
  Bitmap bitmap = createGradientBitmapData(width, height, colors, chunkSize, rotation, interpolate);
  rt::Ref<GxSprite> sprite = rt::New<GxSprite>();
  sprite->set_pixels(bitmap);
  return sprite;
}

rt::Ref<GxSprite> GxGradient::overlayGradientOnGxSprite(const rt::Ref<GxSprite>& target, int32_t width,
                                                        int32_t height, const Colors& colors, int32_t x, int32_t y,
                                                        int32_t chunkSize, int32_t rotation, bool interpolate) {
  if (target->width < width) width = rt::toInt32(target->width);
  if (target->height < height) height = rt::toInt32(target->height);
  rt::Ref<GxSprite> gradient = createGradientGxSprite(width, height, colors, chunkSize, rotation, interpolate);
  // The gradient's own graphic leaves the cache with it, stamped or not.
  struct Release {
    rt::Ref<GxSprite> sprite;
    ~Release() { sprite->destroy(); }
  } release{gradient};
  target->stamp(gradient, x, y);
  return target;
}

void registerGradientSprites() {
  // Boot steps run again in tests; the statics are added once.
  static const bool registered = [] {
    const rt::Value none;
    rt::ClassBuilder<GxGradient>::extendStatics([&](rt::ClassBuilder<GxGradient>& c) {
      c.staticMethod("createGradientGxSprite", &GxGradient::createGradientGxSprite, {none, none, none, 1, 90, true})
          .staticMethod("overlayGradientOnGxSprite", &GxGradient::overlayGradientOnGxSprite,
                        {none, none, none, none, 0, 0, 1, 90, true});
    });
    return true;
  }();
  (void)registered;
}

}  // namespace gx
