#pragma once
// A plain affine transform value for hot paths (drawing, the display tree's
// transforms) that must not allocate a Matrix object. Same meaning as Matrix:
// (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
#include <cmath>

#include "platform/geom/Matrix.h"

namespace platform {

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // A Matrix's value; null gives the identity.
  static Affine of(const Matrix* m) { return m ? Affine{m->a, m->b, m->c, m->d, m->tx, m->ty} : Affine{}; }
  static Affine translation(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }

  double mapX(double x, double y) const { return a * x + c * y + tx; }
  double mapY(double x, double y) const { return b * x + d * y + ty; }
  double determinant() const { return a * d - b * c; }
  bool isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
  }
  // this * m: m applies first, then this.
  Affine operator*(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
            a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  // False for a singular transform (a zero scale): nothing maps back.
  bool inverse(Affine& out) const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det)) return false;
    out.a = d / det;
    out.b = -b / det;
    out.c = -c / det;
    out.d = a / det;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
};

}  // namespace platform
