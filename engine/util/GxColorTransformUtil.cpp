/*
 * Overwrites the four multipliers or the four offsets of a colour transform in place and returns
 * the same reference, so calls can be nested. The neutrality tests live inline in the header and
 * are only registered by name here.
 */
#include "engine/util/GxColorTransformUtil.h"

namespace gx {

using Transform = GxColorTransformUtil::Transform;

// A null transform is a caller's error; it is answered without effect.
Transform GxColorTransformUtil::setMultipliers(const Transform& t, double r, double g, double b, double a) {
  if (!t) return t;
  // All four values are replaced, so a caller that wants to keep one must pass its current value.
  t->redMultiplier = r, t->greenMultiplier = g, t->blueMultiplier = b, t->alphaMultiplier = a;
  return t;
}

Transform GxColorTransformUtil::setOffsets(const Transform& t, int32_t r, int32_t g, int32_t b, int32_t a) {
  if (!t) return t;
  t->redOffset = r, t->greenOffset = g, t->blueOffset = b, t->alphaOffset = a;
  return t;
}

// The has... tests are overloaded for a reference and a raw pointer; the casts pick the reference
// form for the runtime.
GX_DEFINE_CLASS(GxColorTransformUtil, "gx.util.GxColorTransformUtil") {
  c.staticMethod("setMultipliers", &GxColorTransformUtil::setMultipliers)
      .staticMethod("setOffsets", &GxColorTransformUtil::setOffsets)
      .staticMethod("hasRGBMultipliers", static_cast<bool (*)(const Transform&)>(&GxColorTransformUtil::hasRGBMultipliers))
      .staticMethod("hasRGBAMultipliers", static_cast<bool (*)(const Transform&)>(&GxColorTransformUtil::hasRGBAMultipliers))
      .staticMethod("hasRGBOffsets", static_cast<bool (*)(const Transform&)>(&GxColorTransformUtil::hasRGBOffsets))
      .staticMethod("hasRGBAOffsets", static_cast<bool (*)(const Transform&)>(&GxColorTransformUtil::hasRGBAOffsets));
}

}  // namespace gx
