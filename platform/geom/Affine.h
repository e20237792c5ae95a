#pragma once
// A plain affine transform value for hot paths (drawing, composing display
// object transforms) that must not allocate a Matrix object. Same meaning as
// Matrix: (x, y) maps to (a*x + c*y + tx, b*x + d*y + ty).
#include <cmath>

#include "platform/geom/Matrix.h"

namespace platform {

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine of(const Matrix* m) { return m ? Affine{m->a, m->b, m->c, m->d, m->tx, m->ty} : Affine{}; }
  static Affine translation(double x, double y) { return Affine{1, 0, 0, 1, x, y}; }
  double x(double px, double py) const { return a * px + c * py + tx; }
  double y(double px, double py) const { return b * px + d * py + ty; }
  double determinant() const { return a * d - b * c; }
  bool isFinite() const {
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d) && std::isfinite(tx) &&
           std::isfinite(ty);
  }
  // This transform followed by n.
  Affine then(const Affine& n) const {
    return Affine{a * n.a + b * n.c, a * n.b + b * n.d, c * n.a + d * n.c,
                  c * n.b + d * n.d, tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
  }
  // The display tree's spellings: mapX/mapY map a point; a * m applies m
  // first, then a; inverse is invert.
  double mapX(double px, double py) const { return x(px, py); }
  double mapY(double px, double py) const { return y(px, py); }
  Affine operator*(const Affine& m) const { return m.then(*this); }
  bool inverse(Affine& out) const { return invert(out); }
  // False (and this unchanged) when the transform is singular or not finite.
  bool invert(Affine& out) const {
    double det = determinant();
    if (det == 0 || !std::isfinite(det) || !isFinite()) return false;
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    out = Affine{ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    return true;
  }
};

}  // namespace platform
