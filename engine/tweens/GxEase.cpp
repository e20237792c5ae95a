/*
 * Computes eased progress from linear progress with a set of stateless curves, and hands each
 * curve out as a function value found by its name. One table pairs names with functions, and both
 * the lookup by name and the registered getters go through it, so a new entry serves both. The
 * bounce and elastic curves and two of the sine curves read mutable constants that are zero until
 * initStatics has run, so that call has to come before their first evaluation. Input outside 0 to
 * 1 is not clamped here; the caller deals with the result.
 */
#include "engine/tweens/GxEase.h"

#include <cmath>
#include <utility>

namespace gx {
namespace {

constexpr double kPi = 3.141592653589793;

// Four parabolas of equal steepness: 7.5625 is 2.75 squared, so each piece reaches 1 where it
// meets the next. At x = B1 the first gives 7.5625 / 7.5625 = 1, and at B2 the second gives 0.25 +
// 0.75 = 1. The tests must stay in ascending order.
double bounce(double x) {
  if (x < GxEase::B1) return 7.5625 * x * x;
  if (x < GxEase::B2) return 7.5625 * (x - GxEase::B3) * (x - GxEase::B3) + 0.75;
  if (x < GxEase::B4) return 7.5625 * (x - GxEase::B5) * (x - GxEase::B5) + 0.9375;
  return 7.5625 * (x - GxEase::B6) * (x - GxEase::B6) + 0.984375;
}

// Shift that puts the start of the wave at a trough. With amplitude 1 and period 0.4 it is (pi /
// 2) * 0.4 / (2 * pi) = 0.1. An amplitude strictly between -1 and 1 takes asin out of its domain
// and yields NaN.
double elasticPhase() { return std::asin(1 / GxEase::ELASTIC_AMPLITUDE) * GxEase::ELASTIC_PERIOD / (2 * kPi); }

struct Curve {
  const char* name;
  EaseFn fn;
};

const Curve kCurves[] = {
    {"linear", &GxEase::linear},
    {"quadIn", &GxEase::quadIn},
    {"quadOut", &GxEase::quadOut},
    {"quadInOut", &GxEase::quadInOut},
    {"cubeIn", &GxEase::cubeIn},
    {"cubeOut", &GxEase::cubeOut},
    {"cubeInOut", &GxEase::cubeInOut},
    {"quartIn", &GxEase::quartIn},
    {"quartOut", &GxEase::quartOut},
    {"quartInOut", &GxEase::quartInOut},
    {"quintIn", &GxEase::quintIn},
    {"quintOut", &GxEase::quintOut},
    {"quintInOut", &GxEase::quintInOut},
    {"smoothStepIn", &GxEase::smoothStepIn},
    {"smoothStepOut", &GxEase::smoothStepOut},
    {"smoothStepInOut", &GxEase::smoothStepInOut},
    {"smootherStepIn", &GxEase::smootherStepIn},
    {"smootherStepOut", &GxEase::smootherStepOut},
    {"smootherStepInOut", &GxEase::smootherStepInOut},
    {"sineIn", &GxEase::sineIn},
    {"sineOut", &GxEase::sineOut},
    {"sineInOut", &GxEase::sineInOut},
    {"bounceIn", &GxEase::bounceIn},
    {"bounceOut", &GxEase::bounceOut},
    {"bounceInOut", &GxEase::bounceInOut},
    {"circIn", &GxEase::circIn},
    {"circOut", &GxEase::circOut},
    {"circInOut", &GxEase::circInOut},
    {"expoIn", &GxEase::expoIn},
    {"expoOut", &GxEase::expoOut},
    {"expoInOut", &GxEase::expoInOut},
    {"backIn", &GxEase::backIn},
    {"backOut", &GxEase::backOut},
    {"backInOut", &GxEase::backInOut},
    {"elasticIn", &GxEase::elasticIn},
    {"elasticOut", &GxEase::elasticOut},
    {"elasticInOut", &GxEase::elasticInOut},
};
constexpr size_t kCurveCount = sizeof(kCurves) / sizeof(kCurves[0]);

// One function value per curve, made on first use and shared afterwards.
rt::Ref<rt::Function>& valueOf(size_t i) {
  // Slots start null and are filled one at a time. Repeated requests return the same object, so
  // comparing references is enough to see that a curve has not changed.
  static rt::Ref<rt::Function> values[kCurveCount];
  if (!values[i]) values[i] = rt::New<EaseFunction>(kCurves[i].fn);
  return values[i];
}

}  // namespace

// With these zeros still in place bounceOut(0) would fail the first three tests and return
// 0.984375 instead of 0.
double GxEase::PI2 = 0;
double GxEase::EL = 0;
double GxEase::B1 = 0;
double GxEase::B2 = 0;
double GxEase::B3 = 0;
double GxEase::B4 = 0;
double GxEase::B5 = 0;
double GxEase::B6 = 0;
double GxEase::ELASTIC_AMPLITUDE = 0;
double GxEase::ELASTIC_PERIOD = 0;

void GxEase::initStatics() {
  PI2 = kPi * 0.5;
  EL = kPi * 2 / 0.45;
  B1 = 1 / 2.75;
  B2 = 2 / 2.75;
  B3 = 1.5 / 2.75;
  B4 = 2.5 / 2.75;
  B5 = 2.25 / 2.75;
  B6 = 2.625 / 2.75;
  ELASTIC_AMPLITUDE = 1;
  ELASTIC_PERIOD = 0.4;
}

double GxEase::linear(double t) { return t; }
double GxEase::quadIn(double t) { return t * t; }
double GxEase::quadOut(double t) { return -t * (t - 2); }
double GxEase::quadInOut(double t) { return t <= 0.5 ? t * t * 2 : 1 - (t - 1) * (t - 1) * 2; }
double GxEase::cubeIn(double t) { return t * t * t; }
double GxEase::cubeOut(double t) { return 1 + (t - 1) * (t - 1) * (t - 1); }
double GxEase::cubeInOut(double t) { return t <= 0.5 ? t * t * t * 4 : 1 + (t - 1) * (t - 1) * (t - 1) * 4; }
double GxEase::quartIn(double t) { return t * t * t * t; }
double GxEase::quartOut(double t) { return 1 - (t - 1) * (t - 1) * (t - 1) * (t - 1); }
// The halves meet at 0.5: the left gives 0.0625 * 8, and just right of it u is near -1, which
// leaves (1 - 1) / 2 + 0.5.
double GxEase::quartInOut(double t) {
  if (t <= 0.5) return t * t * t * t * 8;
  const double u = t * 2 - 2;
  return (1 - u * u * u * u) / 2 + 0.5;
}
double GxEase::quintIn(double t) { return t * t * t * t * t; }
double GxEase::quintOut(double t) {
  const double u = t - 1;
  return u * u * u * u * u + 1;
}
double GxEase::quintInOut(double t) {
  double u = t * 2;
  if (u < 1) return u * u * u * u * u / 2;
  u -= 2;
  return (u * u * u * u * u + 2) / 2;
}
double GxEase::smoothStepIn(double t) {
  const double s = t / 2;
  return 2 * s * s * (3 - 2 * s);
}
double GxEase::smoothStepOut(double t) {
  const double s = t / 2 + 0.5;
  return 2 * s * s * (3 - 2 * s) - 1;
}
double GxEase::smoothStepInOut(double t) { return t * t * (t * -2 + 3); }
double GxEase::smootherStepIn(double t) {
  const double s = t / 2;
  return 2 * s * s * s * (s * (s * 6 - 15) + 10);
}
double GxEase::smootherStepOut(double t) {
  const double s = t / 2 + 0.5;
  return 2 * s * s * s * (s * (s * 6 - 15) + 10) - 1;
}
double GxEase::smootherStepInOut(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double GxEase::sineIn(double t) { return 1 - std::cos(PI2 * t); }
double GxEase::sineOut(double t) { return std::sin(PI2 * t); }
double GxEase::sineInOut(double t) { return 0.5 - std::cos(kPi * t) / 2; }
double GxEase::bounceIn(double t) { return 1 - bounce(1 - t); }
double GxEase::bounceOut(double t) { return bounce(t); }
double GxEase::bounceInOut(double t) {
  if (t < 0.5) return (1 - bounce(1 - 2 * t)) / 2;
  return bounce(2 * t - 1) / 2 + 0.5;
}
// Past t = 1 the root's argument is negative and the result is NaN; GxTween::update overwrites it
// with the end value when a run overshoots.
double GxEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double GxEase::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double GxEase::circInOut(double t) {
  if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) / -2;
  return (std::sqrt(1 - (t * 2 - 2) * (t * 2 - 2)) + 1) / 2;
}
// Does not start at exactly 0: t = 0 gives 2^-10, about 0.00098. In the same way expoOut(1) stops
// at about 0.99902.
double GxEase::expoIn(double t) { return std::pow(2, 10 * (t - 1)); }
double GxEase::expoOut(double t) { return -std::pow(2, -10 * t) + 1; }
double GxEase::expoInOut(double t) {
  if (t < 0.5) return std::pow(2, 10 * (t * 2 - 1)) / 2;
  return (-std::pow(2, -10 * (t * 2 - 1)) + 2) / 2;
}
// Dips below 0 before rising: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088. The weights
// differ by 1, so t = 1 still gives 1.
double GxEase::backIn(double t) { return t * t * (2.70158 * t - 1.70158); }
double GxEase::backOut(double t) {
  const double u = t - 1;
  return 1 - u * u * (-2.70158 * u - 1.70158);
}
double GxEase::backInOut(double t) {
  double u = t * 2;
  if (u < 1) return u * u * (2.70158 * u - 1.70158) / 2;
  u -= 2;
  return (1 - u * u * (-2.70158 * u - 1.70158)) / 2 + 0.5;
}
double GxEase::elasticIn(double t) {
  const double u = t - 1;
  return -(ELASTIC_AMPLITUDE * std::pow(2, 10 * u) *
           std::sin((u - elasticPhase()) * (2 * kPi) / ELASTIC_PERIOD));
}
double GxEase::elasticOut(double t) {
  return ELASTIC_AMPLITUDE * std::pow(2, -10 * t) * std::sin((t - elasticPhase()) * (2 * kPi) / ELASTIC_PERIOD) + 1;
}
// Uses a quarter period as its shift and ignores ELASTIC_AMPLITUDE. At t = 0.5 the sine is -1, so
// both branches give 0.5.
double GxEase::elasticInOut(double t) {
  const double u = t - 0.5;
  const double w = std::sin((u - ELASTIC_PERIOD / 4) * (2 * kPi) / ELASTIC_PERIOD);
  if (t < 0.5) return -0.5 * (std::pow(2, 10 * u) * w);
  return std::pow(2, -10 * u) * w * 0.5 + 1;
}

// Linear search with an exact, case-sensitive match.
rt::Ref<rt::Function> GxEase::byName(std::string_view name) {
  for (size_t i = 0; i < kCurveCount; ++i)
    if (name == kCurves[i].name) return valueOf(i);
  return nullptr;
}

GX_DEFINE_CLASS(GxEase, "gx.tweens.GxEase") {
  // Fields are bound by address, so a write by name reaches the curves. The getters capture i by
  // value because the loop variable is gone when they run.
  c.staticField("PI2", &GxEase::PI2)
      .staticField("EL", &GxEase::EL)
      .staticField("B1", &GxEase::B1)
      .staticField("B2", &GxEase::B2)
      .staticField("B3", &GxEase::B3)
      .staticField("B4", &GxEase::B4)
      .staticField("B5", &GxEase::B5)
      .staticField("B6", &GxEase::B6)
      .staticField("ELASTIC_AMPLITUDE", &GxEase::ELASTIC_AMPLITUDE)
      .staticField("ELASTIC_PERIOD", &GxEase::ELASTIC_PERIOD);
  // The curves by name are their shared function values, read-only.
  for (size_t i = 0; i < kCurveCount; ++i) c.staticGetter(kCurves[i].name, [i] { return valueOf(i); });
}

}  // namespace gx
