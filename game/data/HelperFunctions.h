#pragma once
// Rounding to decimal places for the numbers the game shows (accuracy,
// offsets, timings) and the greatest common divisor.
#include <cstdint>

#include "runtime/ClassBuilder.h"

namespace game {

class HelperFunctions : public rt::Object {
  GX_CLASS(HelperFunctions, rt::Object)
 public:

  // floor(number * 10^precision + 0.5) as a 32-bit whole number (NaN gives 0,
  // values beyond the range hold at its limits), divided by 10^precision:
  // it rounds half up, it does not truncate.
  static double truncateFloat(double number, int32_t precision);
  // |a| when b is 0, otherwise GCD(b, a mod b) with the remainder taking a's
  // sign; every step is defined (GCD(INT_MIN, -1) is 1).
  static int32_t GCD(int32_t a, int32_t b);
};

}  // namespace game
