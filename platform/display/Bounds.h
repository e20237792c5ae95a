#pragma once
// The display tree's extents: an axis-aligned box grown point by point, or
// by a local rectangle seen through an Affine.
#include <cmath>

#include "platform/geom/Affine.h"

namespace platform {

// std::fmin and std::fmax are library calls; these give the library's
// answers inline: the second when strictly smaller (or larger), else the
// first, so equal zeros keep the first's sign; a NaN gives way to the other
// operand, and of two NaNs the second is kept. (Signalling NaNs, which no
// arithmetic makes, are passed through rather than quietened.)
inline double boundsMin(double a, double b) { return b < a ? b : (a <= b ? a : (std::isnan(a) ? b : a)); }
inline double boundsMax(double a, double b) { return b > a ? b : (a >= b ? a : (std::isnan(a) ? b : a)); }

struct Bounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  void add(double x, double y) {
    if (empty) {
      minX = maxX = x, minY = maxY = y, empty = false;
      return;
    }
    minX = boundsMin(minX, x), maxX = boundsMax(maxX, x);
    minY = boundsMin(minY, y), maxY = boundsMax(maxY, y);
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
