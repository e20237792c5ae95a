#pragma once
// Small numeric functions of the engine: clamping, interpolation, rounding to
// decimals, range remapping, integer wrapping, sign and parity tests,
// point-in-rectangle tests and a fast sine and cosine. Floats are doubles,
// integers 32-bit; every float-to-int step truncates through the runtime's
// conversion, and integer sums wrap in 32 bits.
#include <cmath>
#include <cstdint>
#include <optional>

#include "runtime/ClassBuilder.h"
#include "runtime/Numbers.h"

namespace platform {
class Rectangle;
}

namespace gx {

class GxPoint;
class GxRect;
class GxSprite;

class GxMath : public rt::Object {
  GX_CLASS(GxMath, rt::Object)
 public:

  static constexpr double MIN_VALUE_FLOAT = 5e-324;
  static constexpr double MAX_VALUE_FLOAT = 1.79e+308;
  static constexpr int32_t MIN_VALUE_INT = -2147483647;
  static constexpr int32_t MAX_VALUE_INT = 2147483647;
  static constexpr double SQUARE_ROOT_OF_TWO = 1.41421356237;
  static constexpr double EPSILON = 1e-7;

  // Rounds to the given number of decimals, halves upwards (2.5 -> 3,
  // -2.5 -> -2). The power of ten is built by repeated multiplication; once
  // it has become infinite further factors change nothing, so a huge precision
  // costs at most a few hundred steps.
  static double roundDecimal(double value, int32_t precision);

  static double bound(double value, std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt) {
    double v = (min && value < *min) ? *min : value;
    return (max && v > *max) ? *max : v;
  }
  static double lerp(double a, double b, double ratio) { return (b - a) * ratio + a; }
  static bool inBounds(double value, std::optional<double> min = std::nullopt, std::optional<double> max = std::nullopt) {
    return (!min || value >= *min) && (!max || value <= *max);
  }
  static bool isOdd(double n) { return (rt::toInt32(n) & 1) != 0; }
  static bool isEven(double n) { return (rt::toInt32(n) & 1) == 0; }
  static int32_t numericComparison(double num1, double num2) {
    if (num1 < num2) return -1;
    if (num1 > num2) return 1;
    return 0;
  }

  // Every test below includes all four edges.
  static bool pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                 double rectHeight);
  static bool pointInGxRect(double pointX, double pointY, const GxRect& rect);
  static bool pointInRectangle(double pointX, double pointY, const platform::Rectangle& rect);
  // The mouse (GxG.mouse) in the rectangle: its whole-pixel world position
  // when useWorldCoords is set, else its screen position. No rectangle: true.
  static bool mouseInGxRect(bool useWorldCoords, const rt::Ref<GxRect>& rect);

  // value + amount, held to min..max (a sum equal to min gives min).
  static int32_t maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min = 0);
  // value wrapped into min..max inclusive; an empty range (max = min - 1)
  // raises "Mod by 0 Error.".
  static int32_t wrap(int32_t value, int32_t min, int32_t max);
  static double remapToRange(double value, double start1, double stop1, double start2, double stop2);

  static double dotProduct(double ax, double ay, double bx, double by) { return ax * bx + ay * by; }
  static double vectorLength(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
  // Distances between pivot points (x + origin.x, y + origin.y), truncated;
  // the within tests compare squares. The point forms release a weak target.
  static int32_t distanceBetween(const rt::Ref<GxSprite>& spriteA, const rt::Ref<GxSprite>& spriteB);
  static bool isDistanceWithin(const rt::Ref<GxSprite>& spriteA, const rt::Ref<GxSprite>& spriteB, double distance,
                               bool includeEqual = false);
  static int32_t distanceToPoint(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxPoint>& target);
  static bool isDistanceToPointWithin(const rt::Ref<GxSprite>& sprite, const rt::Ref<GxPoint>& target,
                                      double distance, bool includeEqual = false);
  // From the sprite's pivot to the mouse's screen position (screenX, screenY).
  static int32_t distanceToMouse(const rt::Ref<GxSprite>& sprite);
  static bool isDistanceToMouseWithin(const rt::Ref<GxSprite>& sprite, double distance, bool includeEqual = false);

  // Characters after the first "." of the number's "%.15g" text (the exponent
  // counts too: 1.5e-07 gives 5).
  static int32_t getDecimals(double n);
  static bool equal(double valueA, double valueB, double tolerance = EPSILON) {
    return std::fabs(valueA - valueB) <= tolerance;
  }
  static int32_t signOf(double n) { return n < 0 ? -1 : 1; }
  static bool sameSign(double a, double b) { return signOf(a) == signOf(b); }

  // Polynomial approximations (about 0.0011 off up to a million radians).
  static double fastSin(double n) {
    n *= 0.3183098862;
    if (n > 1) n -= double(rt::toInt32(std::ceil(n)) & ~1);
    else if (n < -1) n += double(rt::toInt32(std::ceil(-n)) & ~1);
    if (n > 0) return n * (3.1 + n * (0.5 + n * (-7.2 + 3.6 * n)));
    return n * (3.1 - n * (0.5 + n * (7.2 + 3.6 * n)));
  }
  static double fastCos(double n) { return fastSin(n + 1.570796327); }
  static double sinh(double n) { return (std::exp(n) - std::exp(-n)) * 0.5; }
  static int32_t maxInt(int32_t a, int32_t b) { return a > b ? a : b; }
  static int32_t minInt(int32_t a, int32_t b) { return a > b ? b : a; }
  static int32_t absInt(int32_t n) { return n >= 0 ? n : rt::wrapNeg(n); }
};

}  // namespace gx
