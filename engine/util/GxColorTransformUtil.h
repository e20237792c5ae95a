#pragma once
// Setting and testing the multipliers and offsets of a display-kit colour
// transform. The tests compare exactly: a NaN multiplier or offset counts as
// different from the neutral value.
#include "platform/geom/ColorTransform.h"

namespace gx {

class GxColorTransformUtil : public rt::Object {
  GX_CLASS(GxColorTransformUtil, rt::Object)
 public:
  using Transform = rt::Ref<platform::ColorTransform>;

  static Transform setMultipliers(const Transform& t, double red, double green, double blue, double alpha);
  // Offsets are whole numbers.
  static Transform setOffsets(const Transform& t, int32_t red, int32_t green, int32_t blue, int32_t alpha);
  static bool hasRGBMultipliers(const Transform& t) { return hasRGBMultipliers(t.get()); }
  static bool hasRGBAMultipliers(const Transform& t) { return hasRGBAMultipliers(t.get()); }
  static bool hasRGBOffsets(const Transform& t) { return hasRGBOffsets(t.get()); }
  static bool hasRGBAOffsets(const Transform& t) { return hasRGBAOffsets(t.get()); }
  // The same without a reference (a transform a sprite holds in place);
  // inline, since every sprite's draw asks two of them. `!(v == 1)` rather
  // than `v != 1` reads the same but says what NaN does.
  static bool hasRGBMultipliers(const platform::ColorTransform* t) {
    return t && (!(t->redMultiplier == 1) || !(t->greenMultiplier == 1) || !(t->blueMultiplier == 1));
  }
  static bool hasRGBAMultipliers(const platform::ColorTransform* t) {
    return t && (hasRGBMultipliers(t) || !(t->alphaMultiplier == 1));
  }
  static bool hasRGBOffsets(const platform::ColorTransform* t) {
    return t && (!(t->redOffset == 0) || !(t->greenOffset == 0) || !(t->blueOffset == 0));
  }
  static bool hasRGBAOffsets(const platform::ColorTransform* t) { return t && (hasRGBOffsets(t) || !(t->alphaOffset == 0)); }
};

}  // namespace gx
