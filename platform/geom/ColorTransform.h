#pragma once
// The display kit's colour transform: c' = c * multiplier + offset per channel
// (offsets in 0..255 units).
#include "runtime/ClassBuilder.h"

namespace platform {

class ColorTransform : public rt::Object {
  GX_CLASS(ColorTransform, rt::Object)
 public:
  double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
  double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;

  void construct(double rm = 1, double gm = 1, double bm = 1, double am = 1, double ro = 0, double go = 0,
                 double bo = 0, double ao = 0) {
    redMultiplier = rm, greenMultiplier = gm, blueMultiplier = bm, alphaMultiplier = am;
    redOffset = ro, greenOffset = go, blueOffset = bo, alphaOffset = ao;
  }
  // this = this followed by second.
  void concat(const rt::Ref<ColorTransform>& second);
  // The colour as 0xRRGGBB: setting it zeroes the colour multipliers and sets
  // the colour offsets.
  int32_t get_color() const;
  int32_t set_color(int32_t rgb);
  bool isIdentity() const;
};

}  // namespace platform
