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
  // The same without a reference (a transform a sprite holds in place).
  static bool hasRGBMultipliers(const platform::ColorTransform* t);
  static bool hasRGBAMultipliers(const platform::ColorTransform* t);
  static bool hasRGBOffsets(const platform::ColorTransform* t);
  static bool hasRGBAOffsets(const platform::ColorTransform* t);
};

}  // namespace gx
