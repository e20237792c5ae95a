#include "engine/tweens/QuadCurve.h"

#include <cmath>

#include "engine/math/GxPoint.h"

namespace gx {
namespace {

// The curve's speed is |b + 2at| with a and b on one line: the integral of
// the absolute value of a linear function over [0, 1].
double straightLength(double ax, double ay, double bx, double by) {
  const double la = std::sqrt(ax * ax + ay * ay);
  const double lb = std::sqrt(bx * bx + by * by);
  if (la == 0) return lb;
  // Signed lengths along a's direction.
  const double alpha = la;
  const double beta = (ax * bx + ay * by) / la;
  auto g = [&](double t) { return beta + 2 * alpha * t; };
  const double root = -beta / (2 * alpha);
  if (root > 0 && root < 1) return 0.5 * (std::fabs(g(0)) * root + std::fabs(g(1)) * (1 - root));
  return 0.5 * std::fabs(g(0) + g(1));
}

}  // namespace

double quadCurveLength(double x0, double y0, double x1, double y1, double x2, double y2) {
  // The two working vectors come from the point pool and go back before the
  // result is formed.
  rt::Ref<GxPoint> a = GxPoint::get(x0 - 2 * x1 + x2, y0 - 2 * y1 + y2);
  rt::Ref<GxPoint> b = GxPoint::get(2 * x1 - 2 * x0, 2 * y1 - 2 * y0);
  const double ax = a->x, ay = a->y, bx = b->x, by = b->y;
  a->put();
  b->put();
  const double A = 4 * (ax * ax + ay * ay);
  const double B = 4 * (ax * bx + ay * by);
  const double C = bx * bx + by * by;
  const double S = 2 * std::sqrt(A + B + C);
  const double A2 = std::sqrt(A);
  const double A32 = 2 * A * A2;
  const double C2 = 2 * std::sqrt(C);
  const double BA = B / A2;
  const double length =
      (A32 * S + A2 * B * (S - C2) + (4 * C * A - B * B) * std::log((2 * A2 + BA + S) / (BA + C2))) / (4 * A32);
  if (std::isfinite(length)) return length;
  return straightLength(ax, ay, bx, by);
}

}  // namespace gx
