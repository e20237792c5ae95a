/*
 * Rounds numbers for display and finds greatest common divisors.
 */
#include "game/data/HelperFunctions.h"

#include <cmath>

#include "runtime/Numbers.h"

namespace game {

double HelperFunctions::truncateFloat(double number, int32_t precision) {
  double m = std::pow(10.0, double(precision));
  // With 3.14159 and precision 2: 314.159, plus 0.5, floored to 314, divided to 3.14.
  return rt::toInt32Saturating(std::floor(number * m + 0.5)) / m;
}

int32_t HelperFunctions::GCD(int32_t a, int32_t b) {
  while (b != 0) {
    int32_t r = rt::imod(a, b);
    a = b;
    b = r;
  }
  // Remainders can be negative: GCD(-12, 8) steps through (8, -4) to (-4, 0) and gives 4.
  return a < 0 ? rt::wrapNeg(a) : a;
}

GX_DEFINE_CLASS(HelperFunctions, "game.data.HelperFunctions") {
  c.staticMethod("truncateFloat", &HelperFunctions::truncateFloat).staticMethod("GCD", &HelperFunctions::GCD);
}

}  // namespace game
