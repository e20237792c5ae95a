/*
 * Turns a node's position, scale and rotation into matrices, and builds measuring, pointer hit
 * tests and event dispatch on them. Conversions between spaces go through globalTransform, which
 * walks the parent links up to the root, and its inverse; nothing is cached, so a changed field
 * counts from the next call. Sizes and bounds go through the virtual accumulateBounds, which lets
 * containers add their children. Dispatch copies the parent chain first and then runs listeners
 * along that copy.
 */
#include "platform/display/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Event.h"
#include "platform/display/Lib.h"
#include "platform/display/Stage.h"

namespace platform {

double DisplayObject::set_alpha(double v) {
  // The stored alpha is clamped but the given value is returned, so setting 3 stores 1 and returns
  // 3.
  alpha = v > 1 ? 1 : (v >= 0 ? v : 0);  // NaN reads as 0
  return v;
}

rt::Ref<LoaderInfo> DisplayObject::get_loaderInfo() const { return stage_ ? Lib::get_loaderInfo() : nullptr; }

Affine DisplayObject::localTransform() const {
  double cs, sn;
  // Counts 90 degree steps. A whole count takes its sine and cosine from the table: 450 gives 5,
  // which reduces to 1, so cosine 0 and sine 1.
  double quarter = rotation / 90;
  if (std::isfinite(quarter) && quarter == std::floor(quarter)) {
    // Quarter turns exactly, so rotated pixels stay on the grid.
    double k = std::fmod(quarter, 4.0);
    // fmod keeps the sign of its first operand: -90 degrees gives -1, which becomes index 3.
    // Without this the table would be read before its start.
    if (k < 0) k += 4;
    static constexpr double kCos[] = {1, 0, -1, 0}, kSin[] = {0, 1, 0, -1};
    cs = kCos[int(k)], sn = kSin[int(k)];
  } else {
    double rad = rotation * std::numbers::pi / 180;
    cs = std::cos(rad), sn = std::sin(rad);
  }
  // Scaling comes before turning: at rotation 90 with scaleX 2, the local point (1, 0) lands at
  // (x, y + 2).
  return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
}

Affine DisplayObject::globalTransform() const {
  Affine m = localTransform();
  // Each ancestor goes on the left, since its transform applies after those nearer to this object.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

double DisplayObject::concatenatedAlpha() const {
  double a = alpha;
  for (const DisplayObject* p = parent_; p; p = p->parent_) a *= p->alpha;
  return a;
}

void DisplayObject::accumulateBounds(const Affine& toSpace, Bounds& out) const {
  Bounds own;
  // The box is mapped by its four corners, so under rotation the result is the upright box around
  // the turned one.
  if (contentBounds(own) && !own.empty) out.addRect(toSpace, own.minX, own.minY, own.width(), own.height());
}

double DisplayObject::get_width() const {
  Bounds b;
  // Measuring through localTransform includes this object's own scale and rotation, but not those
  // of its parents.
  accumulateBounds(localTransform(), b);
  return b.width();
}

double DisplayObject::get_height() const {
  Bounds b;
  accumulateBounds(localTransform(), b);
  return b.height();
}

double DisplayObject::set_width(double v) {
  Bounds b;
  // Measures without this object's own scale, so the new scaleX replaces the old one instead of
  // multiplying it: content 50 wide set to 100 gives scaleX 2. Content with no width leaves scaleX
  // alone, which avoids dividing by zero.
  accumulateBounds(Affine{}, b);
  if (b.width() > 0) scaleX = v / b.width();
  return v;
}

double DisplayObject::set_height(double v) {
  Bounds b;
  accumulateBounds(Affine{}, b);
  if (b.height() > 0) scaleY = v / b.height();
  return v;
}

double DisplayObject::get_mouseX() const {
  if (!stage_) return 0;
  Affine inv;
  // A transform that flattens space, such as one with scaleX 0, has no inverse, and the answer is
  // then 0.
  if (!globalTransform().inverse(inv)) return 0;
  return inv.mapX(stage_->pointerX(), stage_->pointerY());
}

double DisplayObject::get_mouseY() const {
  if (!stage_) return 0;
  Affine inv;
  if (!globalTransform().inverse(inv)) return 0;
  return inv.mapY(stage_->pointerX(), stage_->pointerY());
}

rt::Ref<Point> DisplayObject::localToGlobal(const rt::Ref<Point>& p) const {
  if (!p) return nullptr;
  Affine m = globalTransform();
  return rt::New<Point>(m.mapX(p->x, p->y), m.mapY(p->x, p->y));
}

rt::Ref<Point> DisplayObject::globalToLocal(const rt::Ref<Point>& p) const {
  if (!p) return nullptr;
  Affine inv;
  if (!globalTransform().inverse(inv)) return rt::New<Point>(0, 0);
  return rt::New<Point>(inv.mapX(p->x, p->y), inv.mapY(p->x, p->y));
}

rt::Ref<Rectangle> DisplayObject::getBounds(const rt::Ref<DisplayObject>& targetSpace) const {
  Affine toSpace = globalTransform();
  Affine inv;
  // Goes up to the root and then down into targetSpace. If targetSpace is null or its transform
  // cannot be inverted, the bounds stay in root coordinates.
  if (targetSpace && targetSpace->globalTransform().inverse(inv)) toSpace = inv * toSpace;
  Bounds b;
  accumulateBounds(toSpace, b);
  if (b.empty) return rt::New<Rectangle>(0, 0, 0, 0);
  return rt::New<Rectangle>(b.minX, b.minY, b.width(), b.height());
}

bool DisplayObject::hitContent(double localX, double localY) const {
  Bounds b;
  if (!contentBounds(b) || b.empty) return false;
  // The left and top edges count and the right and bottom ones do not, so of two boxes meeting at
  // x = 10 only the right-hand one takes that point.
  return localX >= b.minX && localX < b.maxX && localY >= b.minY && localY < b.maxY;
}

bool DisplayObject::hitOwnContent(double sx, double sy) const {
  Affine inv;
  if (!globalTransform().inverse(inv)) return false;
  return hitContent(inv.mapX(sx, sy), inv.mapY(sx, sy));
}

// Unlike hitTarget, this ignores mouseEnabled.
bool DisplayObject::hitAnything(double sx, double sy) const { return visible && hitOwnContent(sx, sy); }

DisplayObject* DisplayObject::hitTarget(double sx, double sy) {
  return visible && mouseEnabled && hitOwnContent(sx, sy) ? this : nullptr;
}

bool DisplayObject::dispatchEvent(const rt::Ref<Event>& ev) {
  if (!ev) return false;
  Event& e = *ev;
  // Keeps this object alive if a listener drops the last other reference to it.
  rt::Ref<DisplayObject> keep(this);
  // The path is fixed before any listener runs; short paths stay on the stack.
  constexpr size_t kInline = 32;
  rt::Ref<DisplayObject> inlinePath[kInline];
  std::vector<rt::Ref<DisplayObject>> longPath;
  size_t n = 0;
  // Index 0 is the direct parent and n - 1 the root. The path holds strong references, so a
  // listener may take ancestors out of the tree without freeing those still to be visited.
  for (DisplayObject* p = parent_; p; p = p->parent_, ++n) {
    if (n < kInline) inlinePath[n] = p;
    else longPath.emplace_back(p);
  }
  auto at = [&](size_t i) { return i < kInline ? inlinePath[i].get() : longPath[i - kInline].get(); };

  e.beginDispatch(this);
  e.eventPhase = Event::CAPTURING_PHASE;
  // Counts down from the root to the direct parent.
  for (size_t i = n; i-- > 0 && !e.propagationStopped();) {
    e.currentTarget = at(i);
    at(i)->invokeListeners(e, true);
  }
  if (!e.propagationStopped()) {
    e.eventPhase = Event::AT_TARGET;
    e.currentTarget = this;
    invokeListeners(e, false);
  }
  // If propagation was stopped earlier, the loop below ends before its first step.
  if (e.bubbles) {
    e.eventPhase = Event::BUBBLING_PHASE;
    for (size_t i = 0; i < n && !e.propagationStopped(); ++i) {
      e.currentTarget = at(i);
      at(i)->invokeListeners(e, false);
    }
  }
  // The target stays set after the dispatch; only the current object is cleared.
  e.currentTarget = nullptr;
  return !e.isDefaultPrevented();
}

GX_DEFINE_CLASS(DisplayObject, "stagekit.display.DisplayObject") {
  c.field("x", &DisplayObject::x)
      .field("y", &DisplayObject::y)
      .field("scaleX", &DisplayObject::scaleX)
      .field("scaleY", &DisplayObject::scaleY)
      .field("rotation", &DisplayObject::rotation)
      .field("alpha", &DisplayObject::alpha, &DisplayObject::set_alpha)
      .field("visible", &DisplayObject::visible)
      .field("mouseEnabled", &DisplayObject::mouseEnabled)
      .field("name", &DisplayObject::name)
      .field("filters", &DisplayObject::filters)
      .field("blendMode", &DisplayObject::blendMode)
      .field("scrollRect", &DisplayObject::scrollRect)
      .field("colorTransform", &DisplayObject::colorTransform)
      .property("parent", &DisplayObject::get_parent)
      .property("stage", &DisplayObject::get_stage)
      .property("loaderInfo", &DisplayObject::get_loaderInfo)
      .property("width", &DisplayObject::get_width, &DisplayObject::set_width)
      .property("height", &DisplayObject::get_height, &DisplayObject::set_height)
      .property("mouseX", &DisplayObject::get_mouseX)
      .property("mouseY", &DisplayObject::get_mouseY)
      .method("localToGlobal", &DisplayObject::localToGlobal)
      .method("globalToLocal", &DisplayObject::globalToLocal)
      .method("getBounds", &DisplayObject::getBounds);
}

}  // namespace platform
