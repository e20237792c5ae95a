/*
 * Rounds, clamps, wraps and remaps numbers, tests points against rectangles, and registers the
 * class for calls by name. The functions keep no state, so they can be called in any order. By
 * name, the two tests that take a rectangle object go through wrappers that check the reference
 * first.
 */
#include "engine/math/GxMath.h"

#include <string>

#include "engine/math/ByName.h"
#include "engine/math/GxRect.h"
#include "platform/geom/Rectangle.h"

namespace gx {

double GxMath::roundDecimal(double value, int32_t precision) {
  double multiplier = 1.0;
  // A precision of zero or less skips the loop, so the value is rounded to a whole number.
  for (int32_t i = 0; i < precision && !std::isinf(multiplier); ++i) multiplier *= 10.0;
  // With precision 1, 1.25 becomes 12.5, then 13 after the added half and the floor, and returns
  // as 1.3.
  return std::floor(value * multiplier + 0.5) / multiplier;
}

bool GxMath::pointInCoordinates(double pointX, double pointY, double rectX, double rectY, double rectWidth,
                                double rectHeight) {
  // A negative width matches nothing: width -4 at 10 would need an x of at least 10 and at most 6.
  return pointX >= rectX && pointX <= rectX + rectWidth && pointY >= rectY && pointY <= rectY + rectHeight;
}

bool GxMath::pointInGxRect(double pointX, double pointY, const GxRect& rect) {
  return pointX >= rect.x && pointX <= rect.x + rect.width && pointY >= rect.y && pointY <= rect.y + rect.height;
}

bool GxMath::pointInRectangle(double pointX, double pointY, const platform::Rectangle& rect) {
  return pointX >= rect.x && pointX <= rect.get_right() && pointY >= rect.y && pointY <= rect.get_bottom();
}

int32_t GxMath::maxAdd(int32_t value, int32_t amount, int32_t max, int32_t min) {
  int32_t sum = rt::wrapAdd(value, amount);
  // With limits 0..255, 250 + 10 is held to 255 and 5 - 10 to 0.
  if (sum > max) return max;
  return sum > min ? sum : min;
}

int32_t GxMath::wrap(int32_t value, int32_t min, int32_t max) {
  // Both ends belong to the range, so 0..9 counts ten values.
  int32_t range = rt::wrapAdd(rt::wrapSub(max, min), 1);
  if (value < min) {
    // Lifts a value below min by whole ranges so that the remainder below is not taken of a
    // negative number. For -25 in 0..9, steps is 3.5, cut to 3, and -25 + 30 gives 5.
    double steps = double(rt::wrapSub(min, value)) / double(range) + 1;
    value = rt::wrapAdd(value, rt::wrapMul(range, rt::toInt32(steps)));
  }
  return rt::wrapAdd(min, rt::imod(rt::wrapSub(value, min), range));
}

double GxMath::remapToRange(double value, double start1, double stop1, double start2, double stop2) {
  // The result is not clamped: 15 taken from 0..10 to 100..200 gives 250. start1 and stop1 must
  // differ, as their difference is the divisor.
  return (stop2 - start2) / (stop1 - start1) * (value - start1) + start2;
}

int32_t GxMath::getDecimals(double n) {
  std::string text = rt::numberToString(n);
  size_t dot = text.find('.');
  if (dot == std::string::npos) return 0;
  size_t next = text.find('.', dot + 1);
  size_t end = next == std::string::npos ? text.size() : next;
  return int32_t(end - dot - 1);
}

namespace {
// By-name forms of the rectangle tests: the rectangle is required.
bool pointInGxRectByName(double x, double y, const rt::Ref<GxRect>& rect) {
  // The function called next takes a plain C++ reference, which cannot stand for null, so null has
  // to be stopped here.
  if (!rect) throw rt::Error(byname::kNullObjectReference);
  return GxMath::pointInGxRect(x, y, *rect);
}
bool pointInRectangleByName(double x, double y, const rt::Ref<platform::Rectangle>& rect) {
  if (!rect) throw rt::Error(byname::kNullObjectReference);
  return GxMath::pointInRectangle(x, y, *rect);
}
}  // namespace

// Pointers to functions do not carry C++ default arguments, so the defaults of maxAdd and equal
// are given again here and must match the header.
GX_DEFINE_CLASS(GxMath, "gx.math.GxMath") {
  // The constants are compile-time values and are not reachable by name.
  c.staticMethod("roundDecimal", &GxMath::roundDecimal)
      .staticMethod("bound", &GxMath::bound)
      .staticMethod("lerp", &GxMath::lerp)
      .staticMethod("inBounds", &GxMath::inBounds)
      .staticMethod("isOdd", &GxMath::isOdd)
      .staticMethod("isEven", &GxMath::isEven)
      .staticMethod("numericComparison", &GxMath::numericComparison)
      .staticMethod("pointInCoordinates", &GxMath::pointInCoordinates)
      .staticMethod("pointInGxRect", &pointInGxRectByName)
      .staticMethod("pointInRectangle", &pointInRectangleByName)
      .staticMethod("maxAdd", &GxMath::maxAdd, {rt::Value(), rt::Value(), rt::Value(), rt::Value(0)})
      .staticMethod("wrap", &GxMath::wrap)
      .staticMethod("remapToRange", &GxMath::remapToRange)
      .staticMethod("dotProduct", &GxMath::dotProduct)
      .staticMethod("vectorLength", &GxMath::vectorLength)
      .staticMethod("getDecimals", &GxMath::getDecimals)
      .staticMethod("equal", &GxMath::equal, {rt::Value(), rt::Value(), rt::Value(GxMath::EPSILON)})
      .staticMethod("signOf", &GxMath::signOf)
      .staticMethod("sameSign", &GxMath::sameSign)
      .staticMethod("fastSin", &GxMath::fastSin)
      .staticMethod("fastCos", &GxMath::fastCos)
      .staticMethod("sinh", &GxMath::sinh)
      .staticMethod("maxInt", &GxMath::maxInt)
      .staticMethod("minInt", &GxMath::minInt)
      .staticMethod("absInt", &GxMath::absInt);
}

}  // namespace gx
