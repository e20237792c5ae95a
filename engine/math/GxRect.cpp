/*
 * Returns rectangles to their pool, computes intersections and registers the class for access by
 * name. A rectangle leaves the pool through get(), which clears _inPool, and comes back through
 * put(), which sets it. intersection() releases a weak argument on each way out, while the result
 * stays with the caller.
 */
#include "engine/math/GxRect.h"

#include "engine/math/ByName.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

rt::Ref<GxPool<GxRect>> GxRect::_pool;

void GxRect::put() {
  // A rectangle kept inside its owner's allocation is never pooled.
  if (_inPool || interior()) return;
  // get() resets _inPool but not _weak, so the mark must go here; otherwise a later plain get()
  // could return a rectangle that the next operation releases.
  _weak = false;
  _inPool = true;
  _pool->putUnsafe(rt::Ref<GxRect>(this));
}

rt::Ref<GxRect> GxRect::intersection(const rt::Ref<GxRect>& rect, rt::Ref<GxRect> result) {
  // get() zeroes the fields, so without overlap a null result comes back as an empty rectangle.
  if (!result) result = get();
  double x0 = x < rect->x ? rect->x : x;
  double x1 = x + width > rect->x + rect->width ? rect->x + rect->width : x + width;
  // With x 0 and width 10, a rect at x 5 leaves the span 5 to 10; one at x 10 gives 10 to 10 and
  // ends here. The negated test also stops when this rectangle's own x or width is NaN.
  if (!(x0 < x1)) {
    rect->putWeak();
    return result;
  }
  double y0 = y < rect->y ? rect->y : y;
  double y1 = y + height > rect->y + rect->height ? rect->y + rect->height : y + height;
  if (!(y0 < y1)) {
    rect->putWeak();
    return result;
  }
  rect->putWeak();
  result->set(x0, y0, x1 - x0, y1 - y0);
  return result;
}

std::string GxRect::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y),
                                       LabelValuePair::weak("w", width), LabelValuePair::weak("h", height)});
}

GX_DEFINE_CLASS(GxRect, "gx.math.GxRect") {
  using R = GxRect;
  using byname::required;
  const rt::Value zero(0);
  // The number given to required is how many object arguments the method reads without a null
  // check. intersection has 1, not 2, because a null result is allowed; copyToFlash has none
  // because it creates a missing rectangle itself.
  c.implements<IGxPooled>()
      .field("x", &R::x)
      .field("y", &R::y)
      .field("width", &R::width)
      .field("height", &R::height)
      .field("_weak", &R::_weak)
      .field("_inPool", &R::_inPool)
      .property("left", &R::get_left, &R::set_left)
      .property("right", &R::get_right, &R::set_right)
      .property("top", &R::get_top, &R::set_top)
      .property("bottom", &R::get_bottom, &R::set_bottom)
      .property("isEmpty", &R::get_isEmpty)
      .method("put", &R::put)
      .method("putWeak", &R::putWeak)
      .method("setSize", &R::setSize)
      .method("setPosition", &R::setPosition)
      .method("set", &R::set, {zero, zero, zero, zero})
      .methodFn("copyFrom", required<&R::copyFrom, 1>())
      .methodFn("copyTo", required<&R::copyTo, 1>())
      .methodFn("copyFromFlash", required<&R::copyFromFlash, 1>())
      .method("copyToFlash", &R::copyToFlash)
      .methodFn("overlaps", required<&R::overlaps, 1>())
      .methodFn("containsPoint", required<&R::containsPoint, 1>())
      .methodFn("union", required<&R::union_, 1>())
      .method("floor", &R::floor)
      .method("ceil", &R::ceil)
      .method("round", &R::round)
      .methodFn("fromTwoPoints", required<&R::fromTwoPoints, 2>())
      .methodFn("unionWithPoint", required<&R::unionWithPoint, 1>())
      .method("offset", &R::offset)
      .method("destroy", &R::destroy)
      .methodFn("equals", required<&R::equals, 1>())
      .methodFn("intersection", required<&R::intersection, 1>())
      .method("toString", &R::toString)
      .method("get_left", &R::get_left)
      .method("set_left", &R::set_left)
      .method("get_right", &R::get_right)
      .method("set_right", &R::set_right)
      .method("get_top", &R::get_top)
      .method("set_top", &R::set_top)
      .method("get_bottom", &R::get_bottom)
      .method("set_bottom", &R::set_bottom)
      .method("get_isEmpty", &R::get_isEmpty)
      .staticField("_pool", &R::_pool)
      .staticGetter("pool", &R::get_pool)
      .staticMethod("get_pool", &R::get_pool)
      .staticMethod("get", &R::get, {zero, zero, zero, zero})
      .staticMethod("weak", &R::weak, {zero, zero, zero, zero})
      .constructor<double, double, double, double>({zero, zero, zero, zero});
}

}  // namespace gx
