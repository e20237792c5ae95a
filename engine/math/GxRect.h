#pragma once
// The engine's axis-aligned rectangle of floating-point position and size,
// pooled like points (GxRect::get / put, weak one-use arguments that the
// receiving operation releases). Fields are written directly; nothing
// normalises a zero or negative size.
#include <string>

#include "engine/math/GxMath.h"
#include "engine/math/GxPoint.h"
#include "engine/util/GxPool.h"
#include "engine/util/IGxPooled.h"
#include "platform/geom/Rectangle.h"

namespace gx {

class GxRect : public rt::Object, public IGxPooled {
  GX_CLASS(GxRect, rt::Object)
 public:

  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  bool _weak = false;
  bool _inPool = false;

  // The rectangle pool; created by the start-up sequence.
  static rt::Ref<GxPool<GxRect>> _pool;
  static rt::Ref<IGxPool> get_pool() { return _pool; }

  static rt::Ref<GxRect> get(double x = 0, double y = 0, double width = 0, double height = 0) {
    rt::Ref<GxRect> r = _pool->get();
    r->set(x, y, width, height);
    r->_inPool = false;
    return r;
  }
  static rt::Ref<GxRect> weak(double x = 0, double y = 0, double width = 0, double height = 0) {
    rt::Ref<GxRect> r = get(x, y, width, height);
    r->_weak = true;
    return r;
  }

  void construct(double x0 = 0, double y0 = 0, double w = 0, double h = 0) {
    set(x0, y0, w, h);
    _weak = false, _inPool = false;
  }

  // Into the pool, once: a second put does nothing.
  void put() override;
  void putWeak() {
    if (_weak) put();
  }
  GxRect* setSize(double w, double h) {
    width = w, height = h;
    return this;
  }
  GxRect* setPosition(double x0, double y0) {
    x = x0, y = y0;
    return this;
  }
  GxRect* set(double x0 = 0, double y0 = 0, double w = 0, double h = 0) {
    x = x0, y = y0, width = w, height = h;
    return this;
  }
  // Releases the rectangle.
  GxRect* copyFrom(const rt::Ref<GxRect>& rect) {
    set(rect->x, rect->y, rect->width, rect->height);
    rect->putWeak();
    return this;
  }
  // Writes into rect, then releases it: a weak destination is back in the
  // pool when this returns and must not be used.
  rt::Ref<GxRect> copyTo(const rt::Ref<GxRect>& rect) const {
    rect->set(x, y, width, height);
    rect->putWeak();
    return rect;
  }
  GxRect* copyFromFlash(const rt::Ref<platform::Rectangle>& rect) {
    return set(rect->x, rect->y, rect->width, rect->height);
  }
  rt::Ref<platform::Rectangle> copyToFlash(rt::Ref<platform::Rectangle> rect = nullptr) const {
    if (!rect) rect = rt::New<platform::Rectangle>();
    rect->x = x, rect->y = y, rect->width = width, rect->height = height;
    return rect;
  }
  // Strict: rectangles that only touch do not overlap. Releases rect.
  bool overlaps(const rt::Ref<GxRect>& rect) {
    bool result = rect->x + rect->width > x && x + width > rect->x && rect->y + rect->height > y &&
                  y + height > rect->y;
    rect->putWeak();
    return result;
  }
  // All four edges inclusive. Releases the point.
  bool containsPoint(const rt::Ref<GxPoint>& point) {
    bool result = GxMath::pointInGxRect(point->x, point->y, *this);
    point->putWeak();
    return result;
  }
  // `union` by name: grows to cover rect too. Releases rect.
  GxRect* union_(const rt::Ref<GxRect>& rect) {
    double l = fmin(x, rect->x), t = fmin(y, rect->y);
    double r = fmax(x + width, rect->x + rect->width), b = fmax(y + height, rect->y + rect->height);
    rect->putWeak();
    return fromEdges(l, t, r, b);
  }
  GxRect* floor() {
    return set(double(rt::floorToInt(x)), double(rt::floorToInt(y)), double(rt::floorToInt(width)),
               double(rt::floorToInt(height)));
  }
  GxRect* ceil() {
    return set(double(rt::ceilToInt(x)), double(rt::ceilToInt(y)), double(rt::ceilToInt(width)),
               double(rt::ceilToInt(height)));
  }
  GxRect* round() {
    return set(double(rt::roundToInt(x)), double(rt::roundToInt(y)), double(rt::roundToInt(width)),
               double(rt::roundToInt(height)));
  }
  // The rectangle spanned by the two points. Releases both.
  GxRect* fromTwoPoints(const rt::Ref<GxPoint>& point1, const rt::Ref<GxPoint>& point2) {
    double l = fmin(point1->x, point2->x), t = fmin(point1->y, point2->y);
    double r = fmax(point1->x, point2->x), b = fmax(point1->y, point2->y);
    point1->putWeak();
    point2->putWeak();
    return fromEdges(l, t, r, b);
  }
  // Grows to cover the point too. Releases the point.
  GxRect* unionWithPoint(const rt::Ref<GxPoint>& point) {
    double l = fmin(x, point->x), t = fmin(y, point->y);
    double r = fmax(x + width, point->x), b = fmax(y + height, point->y);
    point->putWeak();
    return fromEdges(l, t, r, b);
  }
  GxRect* offset(double dx, double dy) {
    x += dx, y += dy;
    return this;
  }
  void destroy() override {}
  // Each field within GxMath::EPSILON, inclusive. Releases rect.
  bool equals(const rt::Ref<GxRect>& rect) {
    bool result = GxMath::equal(x, rect->x) && GxMath::equal(y, rect->y) && GxMath::equal(width, rect->width) &&
                  GxMath::equal(height, rect->height);
    rect->putWeak();
    return result;
  }
  // The common part, written into result (a new pooled rectangle when null).
  // Without overlap (touching included) result is returned unchanged.
  // Releases rect, never result.
  rt::Ref<GxRect> intersection(const rt::Ref<GxRect>& rect, rt::Ref<GxRect> result = nullptr);
  // "(x: 1 | y: 2 | w: 3 | h: 4)".
  std::string toString() const override;

  double get_left() const { return x; }
  double set_left(double v) {
    width -= v - x;
    x = v;
    return v;
  }
  double get_right() const { return x + width; }
  double set_right(double v) {
    width = v - x;
    return v;
  }
  double get_top() const { return y; }
  double set_top(double v) {
    height -= v - y;
    y = v;
    return v;
  }
  double get_bottom() const { return y + height; }
  double set_bottom(double v) {
    height = v - y;
    return v;
  }
  // A negative size is not empty.
  bool get_isEmpty() const { return width == 0 || height == 0; }

 private:
  // The minimum and maximum give NaN when either input is NaN.
  static double fmin(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : (a < b ? a : b); }
  static double fmax(double a, double b) { return std::isnan(a) || std::isnan(b) ? NAN : (a > b ? a : b); }
  GxRect* fromEdges(double l, double t, double r, double b) { return set(l, t, r - l, b - t); }
};

}  // namespace gx
