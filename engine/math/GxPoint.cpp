/*
 * Implements the point operations that read other points, and the point that reports its changes
 * through callbacks. An operation that consumes its argument reads the coordinates first and calls
 * putWeak last, which pools the argument only if it is marked weak. Coordinate changes run through
 * the virtual setters, and GxCallbackPoint hooks in there.
 */
#include "engine/math/GxPoint.h"

#include "engine/math/ByName.h"
#include "engine/math/GxRect.h"
#include "engine/math/GxVector.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

// get and put use the pool without a null check, so it must exist before the first point is taken.
rt::Ref<GxPool<GxPoint>> GxPoint::_pool;

GxPoint* GxPoint::addPoint(const rt::Ref<GxPoint>& point) {
  set_x(x + point->x);
  set_y(y + point->y);
  // Released only after both coordinates are read, because a pooled point may be handed out again
  // and overwritten.
  point->putWeak();
  return this;
}

GxPoint* GxPoint::subtractPoint(const rt::Ref<GxPoint>& point) {
  set_x(x - point->x);
  set_y(y - point->y);
  point->putWeak();
  return this;
}

GxPoint* GxPoint::scale(double k) {
  set_x(k * x);
  set_y(k * y);
  return this;
}

rt::Ref<GxPoint> GxPoint::copyTo(rt::Ref<GxPoint> point) {
  // The point taken here is not weak, so the caller has to give it back with put.
  if (!point) point = get();
  point->set_x(x);
  point->set_y(y);
  return point;
}

// The rectangle is dereferenced unchecked and must not be null.
bool GxPoint::inRect(const rt::Ref<GxRect>& rect) const { return GxMath::pointInGxRect(x, y, *rect); }

double GxPoint::distanceTo(const rt::Ref<GxPoint>& point) {
  double dx = x - point->x, dy = y - point->y;
  point->putWeak();
  return std::sqrt(dx * dx + dy * dy);
}

GxPoint* GxPoint::rotate(const rt::Ref<GxPoint>& pivot, double degrees) {
  double r = degrees * (M_PI / 180);
  double s = GxMath::fastSin(r), c = GxMath::fastCos(r);
  // Both offsets are taken before any write, since the new y also depends on the old x. Turning
  // (1, 0) by 90 degrees about (0, 0) gives roughly (0, 1).
  double dx = x - pivot->x, dy = y - pivot->y;
  set_x(c * dx - s * dy + pivot->x);
  set_y(s * dx + c * dy + pivot->y);
  pivot->putWeak();
  return this;
}

double GxPoint::angleBetween(const rt::Ref<GxPoint>& point) {
  double dx = point->x - x, dy = point->y - y;
  double angle = 0;
  // Coinciding points keep the angle 0; without this test the ratio below would be 0 / 0.
  if (dx != 0 || dy != 0) {
    double c1 = M_PI * 0.25, c2 = 3 * c1, a = std::fabs(dy);
    // Replaces the arctangent by a ratio that runs linearly from 1 on the x axis to -1 on the y
    // axis. The offset (2, 1) gives 45 - 45 / 3 = 30 degrees, where the true angle is about 26.6.
    if (dx >= 0) angle = c1 - ((dx - a) / (a + dx)) * c1;
    else angle = c2 - ((a + dx) / (a - dx)) * c1;
    if (dy < 0) angle = -angle;
    angle = angle * (180 / M_PI);
    // Moves zero from right to up and keeps the result in range: an offset straight left has 180
    // here and becomes -90, one straight down has 90 and becomes 180.
    if (angle > 90) angle = angle - 270;
    else angle = angle + 90;
  }
  point->putWeak();
  return angle;
}

GxVector GxPoint::toVector() const { return GxVector::get(x, y); }

std::string GxPoint::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

void GxCallbackPoint::construct(rt::Ref<rt::Function> setX, rt::Ref<rt::Function> setY,
                                rt::Ref<rt::Function> setXY) {
  // Runs before the callbacks are stored because it calls the virtual set, which would otherwise
  // report the initial zeros.
  GxPoint::construct(0, 0);
  _setXCallback = std::move(setX);
  _setYCallback = std::move(setY);
  _setXYCallback = std::move(setXY);
  if (_setXCallback) {
    if (!_setYCallback) _setYCallback = _setXCallback;
    if (!_setXYCallback) _setXYCallback = _setXCallback;
  }
}

GxPoint* GxCallbackPoint::set(double x0, double y0) {
  GxPoint::set(x0, y0);
  // The base set has already run both setters, so the order is x, y, xy. One function serving as
  // all three is called three times per set.
  if (_setXYCallback) rt::call(rt::Value(_setXYCallback), {rt::Value(this)});
  return this;
}

void GxCallbackPoint::destroy() {
  // After this the coordinates can still be written, but nobody is called.
  GxPoint::destroy();
  _setXCallback = nullptr;
  _setYCallback = nullptr;
  _setXYCallback = nullptr;
}

double GxCallbackPoint::set_x(double v) {
  // Stored first so that the callback reads the new value. During a set, the x callback still sees
  // the old y.
  x = v;
  if (_setXCallback) rt::call(rt::Value(_setXCallback), {rt::Value(this)});
  return v;
}

double GxCallbackPoint::set_y(double v) {
  y = v;
  if (_setYCallback) rt::call(rt::Value(_setYCallback), {rt::Value(this)});
  return v;
}

// copyTo and copyToFlash are registered without the required wrapper, because null is a valid
// argument there and asks for a new point.
GX_DEFINE_CLASS(GxPoint, "gx.math.GxPoint") {
  using P = GxPoint;
  using byname::required;
  const rt::Value zero(0);
  c.implements<IGxPooled>()
      .field("x", &P::x, &P::set_x)
      .field("y", &P::y, &P::set_y)
      .field("_weak", &P::_weak)
      .field("_inPool", &P::_inPool)
      .method("put", &P::put)
      .method("putWeak", &P::putWeak)
      .method("set", &P::set, {zero, zero})
      .method("add", &P::add, {zero, zero})
      .methodFn("addPoint", required<&P::addPoint, 1>())
      .methodFn("addPointWeak", required<&P::addPointWeak, 1>())
      .method("subtract", &P::subtract, {zero, zero})
      .methodFn("subtractPoint", required<&P::subtractPoint, 1>())
      .methodFn("subtractPointWeak", required<&P::subtractPointWeak, 1>())
      .method("scale", &P::scale)
      .methodFn("copyFrom", required<&P::copyFrom, 1>())
      .method("copyTo", &P::copyTo)
      .methodFn("copyFromFlash", required<&P::copyFromFlash, 1>())
      .method("copyToFlash", &P::copyToFlash)
      .methodFn("addToFlash", required<&P::addToFlash, 1>())
      .methodFn("subtractFromFlash", required<&P::subtractFromFlash, 1>())
      .method("inCoords", &P::inCoords)
      .methodFn("inRect", required<&P::inRect, 1>())
      .methodFn("distanceTo", required<&P::distanceTo, 1>())
      .method("floor", &P::floor)
      .method("ceil", &P::ceil)
      .method("round", &P::round)
      .methodFn("rotate", required<&P::rotate, 1>())
      .methodFn("angleBetween", required<&P::angleBetween, 1>())
      .methodFn("toVector", [](P& p, rt::Args) { return rt::Value(p.toVector().point()); })
      .methodFn("equals", required<&P::equals, 1>())
      .method("destroy", &P::destroy)
      .methodFn("transform", required<&P::transform, 1>())
      .method("toString", &P::toString)
      .method("set_x", &P::set_x)
      .method("set_y", &P::set_y)
      .staticField("_pool", &P::_pool)
      .staticGetter("pool", &P::get_pool)
      .staticMethod("get_pool", &P::get_pool)
      .staticMethod("get", &P::get, {zero, zero})
      .staticMethod("weak", &P::weak, {zero, zero})
      .constructor<double, double>({zero, zero});
}

// The setters, set, put and destroy are virtual, so calls through the pointers registered for
// GxPoint run the overrides of this class.
GX_DEFINE_CLASS(GxCallbackPoint, "gx.math.GxCallbackPoint") {
  c.field("_setXCallback", &GxCallbackPoint::_setXCallback)
      .field("_setYCallback", &GxCallbackPoint::_setYCallback)
      .field("_setXYCallback", &GxCallbackPoint::_setXYCallback)
      .constructor<rt::Ref<rt::Function>, rt::Ref<rt::Function>, rt::Ref<rt::Function>>();
}

}  // namespace gx
