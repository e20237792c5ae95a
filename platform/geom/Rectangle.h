/*
 * Stores a position and a size; the right and bottom edges are computed from them on request.
 * Setting an edge moves that edge alone and changes the size, while offset moves the whole
 * rectangle. Sizes are never clamped, so they can turn negative, and isEmpty is what tells whether
 * there is any area.
 */
#pragma once
// The display kit's axis-aligned rectangle.
#include "platform/geom/Point.h"

namespace platform {

class Rectangle : public rt::Object {
  GX_CLASS(Rectangle, rt::Object)
 public:
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  void construct(double x0 = 0, double y0 = 0, double w = 0, double h = 0) { setTo(x0, y0, w, h); }
  void setTo(double x0, double y0, double w, double h) { x = x0, y = y0, width = w, height = h; }
  void copyFrom(const rt::Ref<Rectangle>& r) {
    if (r) setTo(r->x, r->y, r->width, r->height);
  }
  rt::Ref<Rectangle> clone() const { return rt::New<Rectangle>(x, y, width, height); }

  double get_left() const { return x; }
  // The width is adjusted first, while x still holds the old edge, which keeps the right edge in
  // place: x = 10, width = 20 set to 15 gives x = 15, width = 15, right still 30.
  double set_left(double v) { width -= v - x, x = v; return v; }
  double get_right() const { return x + width; }
  // A value left of x makes the width negative, and the rectangle then counts as empty.
  double set_right(double v) { width = v - x; return v; }
  double get_top() const { return y; }
  double set_top(double v) { height -= v - y, y = v; return v; }
  double get_bottom() const { return y + height; }
  double set_bottom(double v) { height = v - y; return v; }

  // Empty when either side is not positive (NaN counts as empty).
  bool isEmpty() const { return !(width > 0) || !(height > 0); }
  void setEmpty() { setTo(0, 0, 0, 0); }
  // Left and top edges are inside, right and bottom are not, so a point on the border between two
  // adjoining rectangles belongs to one of them.
  bool contains(double px, double py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  bool containsPoint(const rt::Ref<Point>& p) const { return p && contains(p->x, p->y); }
  bool containsRect(const rt::Ref<Rectangle>& r) const;
  bool intersects(const rt::Ref<Rectangle>& r) const;
  rt::Ref<Rectangle> intersection(const rt::Ref<Rectangle>& r) const;
  rt::Ref<Rectangle> unionWith(const rt::Ref<Rectangle>& r) const;
  void offset(double dx, double dy) { x += dx, y += dy; }
  // Grows on both sides, hence the doubled size change: (10, 10, 20, 20) inflated by 5, 5 becomes
  // (5, 5, 30, 30). Negative amounts shrink it.
  void inflate(double dx, double dy) { x -= dx, width += 2 * dx, y -= dy, height += 2 * dy; }
  bool equals(const rt::Ref<Rectangle>& r) const {
    return r && r->x == x && r->y == y && r->width == width && r->height == height;
  }
  std::string toString() const override;
};

}  // namespace platform
