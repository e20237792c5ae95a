#pragma once
// The engine's 2D point and 2D vector, pooled. Take one with GxPoint::get and
// give it back with put(); a weak point (GxPoint::weak) is a one-use argument
// that the receiving operation gives back itself ("releases" below: after
// reading the argument the operation calls its putWeak). After put() the
// point belongs to the pool and must not be used.
//
// Every change goes through the virtual setters, x before y, so that a
// GxCallbackPoint sees each one; only the constructor writes the fields
// directly. Methods that change the point return it, for chaining.
#include <cmath>
#include <string>

#include "engine/math/GxMath.h"
#include "engine/util/GxPool.h"
#include "engine/util/IGxPooled.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "runtime/Numbers.h"

namespace gx {

class GxRect;
class GxVector;

class GxPoint : public rt::Object, public IGxPooled {
  GX_CLASS(GxPoint, rt::Object)
 public:
  double x = 0;
  double y = 0;
  bool _inPool = false;

  // The point pool; created by the start-up sequence.
  static rt::Ref<GxPool<GxPoint>> _pool;
  static rt::Ref<IGxPool> get_pool() { return _pool; }

  // A point from the pool (or a new one) set to (x, y), not in the pool.
  static rt::Ref<GxPoint> get(double x = 0, double y = 0) {
    rt::Ref<GxPoint> p = _pool->get();
    p->set(x, y);
    p->_inPool = false;
    return p;
  }
  // The same, marked as a one-use argument.
  static rt::Ref<GxPoint> weak(double x = 0, double y = 0) {
    rt::Ref<GxPoint> p = get(x, y);
    p->_weak = true;
    return p;
  }

  void construct(double x0 = 0, double y0 = 0) {
    x = 0, y = 0, _weak = false, _inPool = false;
    set(x0, y0);
  }

  // Into the pool, once: a second put does nothing, and a point kept inside
  // its owner's allocation (an object's velocity, a sprite's scale) is never
  // pooled.
  void put() override {
    if (_inPool || interior()) return;
    _weak = false;
    _inPool = true;
    _pool->putUnsafe(rt::Ref<GxPoint>(this));
  }
  void putWeak() {
    if (_weak) put();
  }
  virtual GxPoint* set(double x0 = 0, double y0 = 0) {
    set_x(x0);
    set_y(y0);
    return this;
  }
  void destroy() override {}
  virtual double set_x(double v) { return x = v; }
  virtual double set_y(double v) { return y = v; }

  GxPoint* add(double dx = 0, double dy = 0) {
    set_x(x + dx);
    set_y(y + dy);
    return this;
  }
  // Releases the point.
  GxPoint* addPoint(const rt::Ref<GxPoint>& point);
  GxPoint* addPointWeak(const rt::Ref<GxPoint>& point) {
    set_x(x + point->x);
    set_y(y + point->y);
    return this;
  }
  GxPoint* subtract(double dx = 0, double dy = 0) {
    set_x(x - dx);
    set_y(y - dy);
    return this;
  }
  // Releases the point.
  GxPoint* subtractPoint(const rt::Ref<GxPoint>& point);
  GxPoint* subtractPointWeak(const rt::Ref<GxPoint>& point) {
    set_x(x - point->x);
    set_y(y - point->y);
    return this;
  }
  GxPoint* scale(double k);
  // Releases the point.
  GxPoint* copyFrom(const rt::Ref<GxPoint>& point) {
    set_x(point->x);
    set_y(point->y);
    point->putWeak();
    return this;
  }
  // Into the given point (a new pooled one when null), never released.
  rt::Ref<GxPoint> copyTo(rt::Ref<GxPoint> point = nullptr);
  GxPoint* copyFromFlash(const rt::Ref<platform::Point>& point) {
    set_x(point->x);
    set_y(point->y);
    return this;
  }
  rt::Ref<platform::Point> copyToFlash(rt::Ref<platform::Point> point = nullptr) const {
    if (!point) point = rt::New<platform::Point>();
    point->x = x;
    point->y = y;
    return point;
  }
  rt::Ref<platform::Point> addToFlash(const rt::Ref<platform::Point>& point) const {
    point->x += x;
    point->y += y;
    return point;
  }
  rt::Ref<platform::Point> subtractFromFlash(const rt::Ref<platform::Point>& point) const {
    point->x -= x;
    point->y -= y;
    return point;
  }
  // All four edges inclusive.
  bool inCoords(double rectX, double rectY, double width, double height) const {
    return GxMath::pointInCoordinates(x, y, rectX, rectY, width, height);
  }
  // All four edges inclusive; the rectangle is not released.
  bool inRect(const rt::Ref<GxRect>& rect) const;
  // Releases the point.
  double distanceTo(const rt::Ref<GxPoint>& point);
  GxPoint* floor() {
    set_x(double(rt::floorToInt(x)));
    set_y(double(rt::floorToInt(y)));
    return this;
  }
  GxPoint* ceil() {
    set_x(double(rt::ceilToInt(x)));
    set_y(double(rt::ceilToInt(y)));
    return this;
  }
  GxPoint* round() {
    set_x(double(rt::roundToInt(x)));
    set_y(double(rt::roundToInt(y)));
    return this;
  }
  // About the pivot by degrees (clockwise on screen), with the fast sine and
  // cosine. Releases the pivot.
  GxPoint* rotate(const rt::Ref<GxPoint>& pivot, double degrees);
  // An approximated bearing in degrees: 0 up, growing clockwise, in
  // (-180, 180]; exact at multiples of 45. Releases the point.
  double angleBetween(const rt::Ref<GxPoint>& point);
  // A new pooled point with these coordinates, seen as a vector.
  GxVector toVector() const;
  // Each coordinate within GxMath::EPSILON, inclusive. Releases the point.
  bool equals(const rt::Ref<GxPoint>& point) {
    bool result = GxMath::equal(x, point->x) && GxMath::equal(y, point->y);
    point->putWeak();
    return result;
  }
  GxPoint* transform(const rt::Ref<platform::Matrix>& matrix) {
    return set(x * matrix->a + y * matrix->c + matrix->tx, x * matrix->b + y * matrix->d + matrix->ty);
  }
  // "(x: 1 | y: 2)".
  std::string toString() const override;

 private:
  bool _weak = false;
};

// A point that calls its owner back after every change: the x callback after
// each write of x, the y callback after each write of y, the xy callback
// after each set. It never enters the pool.
class GxCallbackPoint : public GxPoint {
  GX_CLASS(GxCallbackPoint, GxPoint)
 public:
  // Missing y and xy callbacks fall back to the x callback. None is called
  // while the point is being made.
  void construct(rt::Ref<rt::Function> setX = nullptr, rt::Ref<rt::Function> setY = nullptr,
                 rt::Ref<rt::Function> setXY = nullptr);

  void put() override {}
  GxPoint* set(double x0 = 0, double y0 = 0) override;
  void destroy() override;
  double set_x(double v) override;
  double set_y(double v) override;

 private:
  rt::Ref<rt::Function> _setXCallback;
  rt::Ref<rt::Function> _setYCallback;
  rt::Ref<rt::Function> _setXYCallback;
};

}  // namespace gx
