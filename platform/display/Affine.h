#pragma once
// The plain affine transform the display tree computes with (no object
// allocation): (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
#include <cmath>

namespace platform {

struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  double mapX(double x, double y) const { return a * x + c * y + tx; }
  double mapY(double x, double y) const { return b * x + d * y + ty; }
  // this * m: m applies first, then this.
  Affine operator*(const Affine& m) const {
    return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d,
            a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
  }
  // False for a singular transform (a zero scale): nothing maps back.
  bool inverse(Affine& out) const {
    double det = a * d - b * c;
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

// An axis-aligned box grown point by point.
struct Bounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void add(double x, double y) {
    if (empty) {
      minX = maxX = x, minY = maxY = y, empty = false;
      return;
    }
    minX = std::fmin(minX, x), maxX = std::fmax(maxX, x);
    minY = std::fmin(minY, y), maxY = std::fmax(maxY, y);
  }
  // Adds a local rectangle seen through m.
  void addRect(const Affine& m, double x, double y, double w, double h) {
    add(m.mapX(x, y), m.mapY(x, y));
    add(m.mapX(x + w, y), m.mapY(x + w, y));
    add(m.mapX(x, y + h), m.mapY(x, y + h));
    add(m.mapX(x + w, y + h), m.mapY(x + w, y + h));
  }
  double width() const { return empty ? 0 : maxX - minX; }
  double height() const { return empty ? 0 : maxY - minY; }
};

}  // namespace platform
