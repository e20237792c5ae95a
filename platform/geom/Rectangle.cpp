/*
 * Implements the tests and combinations of two rectangles and binds the class. Each works on
 * edges, taking right as x + width and bottom as y + height, and turns the edges back into a
 * position and size for the result. Results are new rectangles; neither operand changes.
 */
#include "platform/geom/Rectangle.h"

#include <algorithm>

#include "runtime/Numbers.h"

namespace platform {

// Shared edges count as inside, so a rectangle contains an equal non-empty one. This differs from
// contains for points, which leaves out the right and bottom edges.
bool Rectangle::containsRect(const rt::Ref<Rectangle>& r) const {
  if (!r || r->isEmpty()) return false;
  return r->x >= x && r->y >= y && r->x + r->width <= x + width && r->y + r->height <= y + height;
}

bool Rectangle::intersects(const rt::Ref<Rectangle>& r) const {
  if (!r) return false;
  double x0 = std::max(x, r->x), x1 = std::min(x + width, r->x + r->width);
  // The overlap must have positive width, so touching is not enough: spans 0..10 and 10..20 give
  // x0 = x1 = 10 and no intersection.
  if (!(x1 > x0)) return false;
  double y0 = std::max(y, r->y), y1 = std::min(y + height, r->y + r->height);
  return y1 > y0;
}

rt::Ref<Rectangle> Rectangle::intersection(const rt::Ref<Rectangle>& r) const {
  // Without an overlap, or with a null r, the result is the default rectangle with all fields 0.
  // Otherwise (0, 0, 10, 10) and (5, 5, 10, 10) give (5, 5, 5, 5).
  if (!intersects(r)) return rt::New<Rectangle>();
  double x0 = std::max(x, r->x), x1 = std::min(x + width, r->x + r->width);
  double y0 = std::max(y, r->y), y1 = std::min(y + height, r->y + r->height);
  return rt::New<Rectangle>(x0, y0, x1 - x0, y1 - y0);
}

rt::Ref<Rectangle> Rectangle::unionWith(const rt::Ref<Rectangle>& r) const {
  // An empty operand is skipped so that its position cannot stretch the result: (50, 50, 10, 10)
  // joined with an all-zero rectangle stays as it is instead of reaching back to the origin.
  if (!r || r->isEmpty()) return clone();
  if (isEmpty()) return r->clone();
  double x0 = std::min(x, r->x), x1 = std::max(x + width, r->x + r->width);
  double y0 = std::min(y, r->y), y1 = std::max(y + height, r->y + r->height);
  return rt::New<Rectangle>(x0, y0, x1 - x0, y1 - y0);
}

std::string Rectangle::toString() const {
  return "(x=" + rt::numberToString(x) + ", y=" + rt::numberToString(y) + ", w=" + rt::numberToString(width) +
         ", h=" + rt::numberToString(height) + ")";
}

// unionWith is bound as "union", a name C++ reserves as a keyword.
GX_DEFINE_CLASS(Rectangle, "stagekit.geom.Rectangle") {
  c.field("x", &Rectangle::x)
      .field("y", &Rectangle::y)
      .field("width", &Rectangle::width)
      .field("height", &Rectangle::height)
      .property("left", &Rectangle::get_left, &Rectangle::set_left)
      .property("right", &Rectangle::get_right, &Rectangle::set_right)
      .property("top", &Rectangle::get_top, &Rectangle::set_top)
      .property("bottom", &Rectangle::get_bottom, &Rectangle::set_bottom)
      .method("setTo", &Rectangle::setTo)
      .method("copyFrom", &Rectangle::copyFrom)
      .method("setEmpty", &Rectangle::setEmpty)
      .method("clone", &Rectangle::clone)
      .method("isEmpty", &Rectangle::isEmpty)
      .method("contains", &Rectangle::contains)
      .method("containsPoint", &Rectangle::containsPoint)
      .method("containsRect", &Rectangle::containsRect)
      .method("intersects", &Rectangle::intersects)
      .method("intersection", &Rectangle::intersection)
      .method("union", &Rectangle::unionWith)
      .method("offset", &Rectangle::offset)
      .method("inflate", &Rectangle::inflate)
      .method("equals", &Rectangle::equals)
      .constructor<double, double, double, double>();
}

}  // namespace platform
