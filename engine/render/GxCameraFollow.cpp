// The camera's following half: dead zones, the scroll target, smoothing,
// lead, scroll bounds and focusing.
#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxCameraFollowStyle.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxSprite.h"

namespace gx {

// Sets the target and builds the dead zone in view coordinates from the camera's present size.
// Target may be null here; LOCKON then gets a zone of no size.
void GxCamera::follow(const rt::Ref<GxObject>& Target, std::optional<GxCameraFollowStyle> FollowStyle,
                      std::optional<double> Lerp) {
  const GxCameraFollowStyle Style = FollowStyle.value_or(GxCameraFollowStyle::LOCKON);
  style = Style;
  target = Target;
  // The default equals the threshold in updateFollow at which scroll jumps straight to its target,
  // so smoothing is off unless Lerp asks for it.
  set_followLerp(Lerp ? *Lerp : 60.0 / GxG::updateFramerate);
  // Forgotten so that the lead does not take the distance between the old and the new target for
  // movement.
  _lastTargetPosition = nullptr;
  // The old zone is dropped, not pooled: a caller may still hold it.
  deadzone = nullptr;
  const double w = width, h = height;
  switch (Style) {
    case GxCameraFollowStyle::LOCKON: {
      const double tw = Target ? Target->get_width() : 0;
      const double th = Target ? Target->get_height() : 0;
      // In a 640 by 480 view a 16 by 32 target gets a zone at 312, 216. The zone is exactly the
      // target's size, so both edge tests in updateFollow give the same scroll and the target
      // cannot drift.
      deadzone = GxRect::get((w - tw) / 2, (h - th) / 2 - th * 0.25, tw, th);
      break;
    }
    case GxCameraFollowStyle::PLATFORMER: {
      const double dw = w / 8, dh = h / 3;
      deadzone = GxRect::get((w - dw) / 2, (h - dh) / 2 - dh * 0.25, dw, dh);
      break;
    }
    case GxCameraFollowStyle::TOPDOWN: {
      const double d = std::max(w, h) / 4;
      deadzone = GxRect::get((w - d) / 2, (h - d) / 2, d, d);
      break;
    }
    case GxCameraFollowStyle::TOPDOWN_TIGHT: {
      const double d = std::max(w, h) / 8;
      deadzone = GxRect::get((w - d) / 2, (h - d) / 2, d, d);
      break;
    }
    case GxCameraFollowStyle::SCREEN_BY_SCREEN:
      deadzone = GxRect::get(0, 0, w, h);
      break;
    case GxCameraFollowStyle::NO_DEAD_ZONE:
      break;
  }
}

// Needs a target. With a dead zone it moves _scrollTarget only as far as the target demands, then
// brings scroll towards it.
void GxCamera::updateFollow() {
  // Without a zone scroll is set directly: the smoothing and the lead are skipped and
  // _scrollTarget is left alone.
  if (!deadzone) {
    target->getMidpoint(_point);
    _point->addPoint(targetOffset);
    focusOn(_point);
    return;
  }
  const double tx = target->x + targetOffset->x;
  const double ty = target->y + targetOffset->y;
  if (style == GxCameraFollowStyle::SCREEN_BY_SCREEN) {
    // One screen per update at most: with width 640, both scrolls at 0 and tx at 650, the scroll
    // target becomes 640.
    if (tx >= scroll->x + width) _scrollTarget->set_x(_scrollTarget->x + width);
    else if (tx < scroll->x) _scrollTarget->set_x(_scrollTarget->x - width);
    if (ty >= scroll->y + height) _scrollTarget->set_y(_scrollTarget->y + height);
    else if (ty < scroll->y) _scrollTarget->set_y(_scrollTarget->y - height);
  } else {
    // The scroll that puts the target's left side on the zone's left side. With the zone at 280
    // and tx at 350 the edge is 70, so a scroll target of 100 drops to 70.
    double edge = tx - deadzone->x;
    if (_scrollTarget->x > edge) _scrollTarget->set_x(edge);
    edge = tx + target->get_width() - deadzone->x - deadzone->width;
    if (_scrollTarget->x < edge) _scrollTarget->set_x(edge);
    edge = ty - deadzone->y;
    if (_scrollTarget->y > edge) _scrollTarget->set_y(edge);
    edge = ty + target->get_height() - deadzone->y - deadzone->height;
    if (_scrollTarget->y < edge) _scrollTarget->set_y(edge);
  }
  // Lead: sprites carry the scroll target ahead of their movement.
  if (dynamic_cast<GxSprite*>(target.get())) {
    // On the first update after follow the last position is the present one, so the lead adds
    // nothing.
    if (!_lastTargetPosition) _lastTargetPosition = GxPoint::get(target->x, target->y);
    _scrollTarget->set_x(_scrollTarget->x + (target->x - _lastTargetPosition->x) * followLead->x);
    _scrollTarget->set_y(_scrollTarget->y + (target->y - _lastTargetPosition->y) * followLead->y);
    _lastTargetPosition->set(target->x, target->y);
  }
  // One fixed fraction per update step, whatever the step's length.
  const double rate = GxG::updateFramerate;
  if (followLerp >= 60.0 / rate) {
    scroll->set(_scrollTarget->x, _scrollTarget->y);
  } else {
    // Below the threshold the factor stays under 1, so a positive followLerp cannot overshoot. At
    // 60 updates a second, a followLerp of 0.1 covers 5 of a gap of 50.
    scroll->set_x(scroll->x + (_scrollTarget->x - scroll->x) * followLerp * rate / 60.0);
    scroll->set_y(scroll->y + (_scrollTarget->y - scroll->y) * followLerp * rate / 60.0);
  }
}

void GxCamera::focusOn(const rt::Ref<GxPoint>& point) {
  scroll->set(point->x - width * 0.5, point->y - height * 0.5);
  point->putWeak();
}

void GxCamera::snapToTarget() {
  updateFollow();
  scroll->set(_scrollTarget->x, _scrollTarget->y);
}

// An empty bound leaves that side free. The new bounds are applied to scroll at once.
void GxCamera::setScrollBounds(std::optional<double> MinX, std::optional<double> MaxX, std::optional<double> MinY,
                               std::optional<double> MaxY) {
  minScrollX = MinX;
  maxScrollX = MaxX;
  minScrollY = MinY;
  maxScrollY = MaxY;
  updateScroll();
}

void GxCamera::setScrollBoundsRect(double X, double Y, double Width, double Height, bool UpdateWorld) {
  if (UpdateWorld) GxG::worldBounds->set(X, Y, Width, Height);
  setScrollBounds(X, X + Width, Y, Y + Height);
}

void GxCamera::updateScroll() {
  // The bounds are of the world shown at the initial zoom; zoomed in, the
  // view's edges may come closer to them by the part the zoom hides.
  const double z = zoom / GxG::initialZoom;
  // Half the width that zooming hides. With width 640 and z 2 it is 160, so a lower bound of 0
  // allows a scroll of -160; below z 1 it is negative and tightens the bounds.
  const double growX = width * (z - 1) / (2 * z);
  const double growY = height * (z - 1) / (2 * z);
  // The lower bound first, so the upper one wins when they cross.
  if (minScrollX) scroll->set_x(std::max(scroll->x, *minScrollX - growX));
  // The upper bound is the world's far edge while scroll is the view's near one, hence the width
  // taken off.
  if (maxScrollX) scroll->set_x(std::min(scroll->x, *maxScrollX + growX - width));
  if (minScrollY) scroll->set_y(std::max(scroll->y, *minScrollY - growY));
  if (maxScrollY) scroll->set_y(std::min(scroll->y, *maxScrollY + growY - height));
}

// The tests are strict, so a box that only touches an edge of the view is outside.
bool GxCamera::containsPoint(const rt::Ref<GxPoint>& point, double Width, double Height) const {
  return point->x + Width > viewOffsetX && point->x < viewOffsetWidth && point->y + Height > viewOffsetY &&
         point->y < viewOffsetHeight;
}

GxCamera* GxCamera::copyFrom(const rt::Ref<GxCamera>& camera) {
  setScrollBounds(camera->minScrollX, camera->maxScrollX, camera->minScrollY, camera->maxScrollY);
  target = camera->target;
  // Without a target this camera keeps the dead zone it had.
  if (target) {
    if (!camera->deadzone) {
      deadzone = nullptr;
    } else {
      // The zone is copied by value into a rectangle of this camera's own, so moving one zone
      // later does not move the other.
      if (!deadzone) deadzone = GxRect::get();
      deadzone->copyFrom(camera->deadzone);
    }
  }
  return this;
}

}  // namespace gx
