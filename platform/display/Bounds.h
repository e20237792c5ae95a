#pragma once
// The display tree's extents: an axis-aligned box grown point by point, or
// by a local rectangle seen through an Affine.
#include <cmath>

#include "platform/geom/Affine.h"

namespace platform {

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
