/*
 * Combines, reads and tests per-channel colour transforms, and registers the class with
 * constructor defaults that form the identity.
 */
#include "platform/geom/ColorTransform.h"

#include "runtime/Numbers.h"

namespace platform {

void ColorTransform::concat(const rt::Ref<ColorTransform>& s) {
  if (!s) return;
  // The offsets must come first, since they need the multipliers from before the merge. The result
  // equals applying s and then the old transform: multiplier 2, offset 10 merged with multiplier
  // 0.5, offset 20 gives offset 20 * 2 + 10 = 50 and multiplier 1.
  redOffset = s->redOffset * redMultiplier + redOffset;
  greenOffset = s->greenOffset * greenMultiplier + greenOffset;
  blueOffset = s->blueOffset * blueMultiplier + blueOffset;
  alphaOffset = s->alphaOffset * alphaMultiplier + alphaOffset;
  redMultiplier *= s->redMultiplier;
  greenMultiplier *= s->greenMultiplier;
  blueMultiplier *= s->blueMultiplier;
  alphaMultiplier *= s->alphaMultiplier;
}

int32_t ColorTransform::get_color() const {
  // Each offset keeps only its low eight bits, so 256 reads as 0 and -1 as 255.
  return (rt::toInt32(redOffset) & 0xFF) << 16 | (rt::toInt32(greenOffset) & 0xFF) << 8 | (rt::toInt32(blueOffset) & 0xFF);
}

int32_t ColorTransform::set_color(int32_t rgb) {
  // Alpha keeps its multiplier and offset. For 0xFF8000 the colour offsets become 255, 128 and 0.
  redMultiplier = greenMultiplier = blueMultiplier = 0;
  redOffset = (rgb >> 16) & 0xFF;
  greenOffset = (rgb >> 8) & 0xFF;
  blueOffset = rgb & 0xFF;
  return rgb;
}

bool ColorTransform::isIdentity() const {
  // The comparison is exact, so a multiplier that is off by a rounding error is not the identity.
  return redMultiplier == 1 && greenMultiplier == 1 && blueMultiplier == 1 && alphaMultiplier == 1 && redOffset == 0 &&
         greenOffset == 0 && blueOffset == 0 && alphaOffset == 0;
}

GX_DEFINE_CLASS(ColorTransform, "stagekit.geom.ColorTransform") {
  c.field("redMultiplier", &ColorTransform::redMultiplier)
      .field("greenMultiplier", &ColorTransform::greenMultiplier)
      .field("blueMultiplier", &ColorTransform::blueMultiplier)
      .field("alphaMultiplier", &ColorTransform::alphaMultiplier)
      .field("redOffset", &ColorTransform::redOffset)
      .field("greenOffset", &ColorTransform::greenOffset)
      .field("blueOffset", &ColorTransform::blueOffset)
      .field("alphaOffset", &ColorTransform::alphaOffset)
      .property("color", &ColorTransform::get_color, &ColorTransform::set_color)
      .method("concat", &ColorTransform::concat)
      .constructor<double, double, double, double, double, double, double, double>(
          {1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0});
}

}  // namespace platform
