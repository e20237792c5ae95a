#pragma once
// The display kit's 2D affine matrix. A point (x, y) maps to
// (a*x + c*y + tx, b*x + d*y + ty). Every operation applies after the
// matrix's own transformation.
#include "platform/geom/Point.h"

namespace platform {

class Matrix : public rt::Object {
  GX_CLASS(Matrix, rt::Object)
 public:
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  void construct(double a0 = 1, double b0 = 0, double c0 = 0, double d0 = 1, double tx0 = 0, double ty0 = 0) {
    setTo(a0, b0, c0, d0, tx0, ty0);
  }
  void setTo(double a0, double b0, double c0, double d0, double tx0, double ty0) {
    a = a0, b = b0, c = c0, d = d0, tx = tx0, ty = ty0;
  }
  void copyFrom(const rt::Ref<Matrix>& m) {
    if (m) setTo(m->a, m->b, m->c, m->d, m->tx, m->ty);
  }
  rt::Ref<Matrix> clone() const { return rt::New<Matrix>(a, b, c, d, tx, ty); }
  void identity() { setTo(1, 0, 0, 1, 0, 0); }
  void translate(double dx, double dy) { tx += dx, ty += dy; }
  void scale(double sx, double sy) { a *= sx, b *= sy, c *= sx, d *= sy, tx *= sx, ty *= sy; }
  void rotate(double radians);
  // this = this followed by m (a null m changes nothing).
  void concat(const rt::Ref<Matrix>& m);
  // A singular matrix (determinant 0) becomes a = b = c = d = 0 with the
  // translation negated: no NaN reaches the caller.
  void invert();
  // The gradient box: gradient space (-819.2 .. 819.2 on x) mapped across
  // width at rotation 0, across height at pi/2, rotated about the box centre.
  void createGradientBox(double width, double height, double rotation = 0, double tx0 = 0, double ty0 = 0);
  void createBox(double sx, double sy, double rotation = 0, double tx0 = 0, double ty0 = 0);
  double transformX(double x, double y) const { return a * x + c * y + tx; }
  double transformY(double x, double y) const { return b * x + d * y + ty; }
  rt::Ref<Point> transformPoint(const rt::Ref<Point>& p) const;
  rt::Ref<Point> deltaTransformPoint(const rt::Ref<Point>& p) const;
  bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
  std::string toString() const override;
};

}  // namespace platform
