/*
 * Converts one global screen position into screen, world and view positions on a camera. A new
 * position enters through setGlobalScreenPositionUnsafe, which removes the scale mode's scale and
 * has updatePositions refresh the integer fields for the main camera. The conversions share one
 * scratch point, so its content must be used or copied before the next conversion runs.
 */
#include "engine/input/GxPointer.h"

#include "engine/core/BaseScaleMode.h"
#include "engine/core/GxG.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/input/PointerCamera.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"
#include "runtime/Numbers.h"

namespace gx {

rt::Ref<GxPoint> GxPointer::_cachedPoint;

// Must run before a pointer is positioned, because updatePositions reads the scratch point without
// a check. A repeated call keeps the existing point.
void GxPointer::initStatics() {
  if (!_cachedPoint) _cachedPoint = rt::New<GxPoint>(0, 0);
}

namespace {
rt::Ref<GxPoint> orNew(const rt::Ref<GxPoint>& point) { return point ? point : GxPoint::get(); }
GxCamera* orMain(const rt::Ref<GxCamera>& camera) { return camera ? camera.get() : GxG::camera.get(); }
}  // namespace

rt::Ref<GxPoint> GxPointer::getScreenPosition(const rt::Ref<GxCamera>& camera, const rt::Ref<GxPoint>& point) {
  rt::Ref<GxPoint> p = orNew(point);
  PointerCamera c = PointerCamera::of(orMain(camera));
  // This order of operations fixes the floating-point result.
  auto axis = [&](int32_t global, double position, double size) {
    double d = global - position;
    // Zoom beyond the initial value shifts the result by half the camera size for each unit of
    // zoom. With global 100, camera position 0, size 640, zoom 2 and initial zoom 1, d is 100, e
    // is 320 and the result is 420 / 2 = 210.
    double e = (c.zoom - c.initialZoom) * (0.5 * size);
    return (e + d) / c.zoom;
  };
  p->set(axis(_globalScreenX, c.x, c.width), axis(_globalScreenY, c.y, c.height));
  return p;
}

rt::Ref<GxPoint> GxPointer::getWorldPosition(const rt::Ref<GxCamera>& camera, const rt::Ref<GxPoint>& point) {
  rt::Ref<GxPoint> p = orNew(point);
  rt::Ref<GxCamera> cam(orMain(camera));
  getScreenPosition(cam, _cachedPoint);
  PointerCamera c = PointerCamera::of(cam.get());
  // The sums are formed before set writes, so the caller may pass the scratch point itself as the
  // target, as updatePositions does.
  p->set(c.scrollX + _cachedPoint->x, c.scrollY + _cachedPoint->y);
  return p;
}

rt::Ref<GxPoint> GxPointer::getPositionInCameraView(const rt::Ref<GxCamera>& camera, const rt::Ref<GxPoint>& point) {
  rt::Ref<GxPoint> p = orNew(point);
  PointerCamera c = PointerCamera::of(orMain(camera));
  // Unlike getScreenPosition, this leaves the initial zoom out and adds the view offset: global
  // 100, camera x 20, zoom 2 and offset 10 give 80 / 2 + 10 = 50.
  p->set((_globalScreenX - c.x) / c.zoom + c.viewOffsetX, (_globalScreenY - c.y) / c.zoom + c.viewOffsetY);
  return p;
}

rt::Ref<GxPoint> GxPointer::getPosition(const rt::Ref<GxPoint>& point) {
  rt::Ref<GxPoint> p = orNew(point);
  p->set(x, y);
  return p;
}

bool GxPointer::overlaps(const rt::Ref<GxBasic>& objectOrGroup, const rt::Ref<GxCamera>& camera) {
  bool result = false;
  if (rt::Ref<GxGroup> group = GxGroup::resolveGroup(objectOrGroup)) {
    // Members that are groups themselves are walked by the recursive call. The scratch point is
    // filled again for each plain object, so the recursion keeps nothing in it.
    group->walkMembers([&](GxBasic& member) {
      if (member.exists && overlaps(rt::Ref<GxBasic>(&member), camera)) result = true;
    });
    return result;
  }
  if (!objectOrGroup) return false;
  getPosition(_cachedPoint);
  return PointerCamera::overlapsPoint(*objectOrGroup, _cachedPoint, camera);
}

void GxPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
  const GxPoint* scale = GxG::scaleMode ? GxG::scaleMode->scale.get() : nullptr;
  // With a scale of 2, a newX of 301 becomes 150.5 and is stored as 150. With no scale mode the
  // divisor is 1.
  _globalScreenX = rt::toInt32(newX / (scale ? scale->x : 1.0));
  _globalScreenY = rt::toInt32(newY / (scale ? scale->y : 1.0));
  updatePositions();
}

void GxPointer::updatePositions() {
  getScreenPosition(nullptr, _cachedPoint);
  // The screen position has to be copied out first, because getWorldPosition overwrites the same
  // scratch point.
  screenX = rt::toInt32(_cachedPoint->x);
  screenY = rt::toInt32(_cachedPoint->y);
  getWorldPosition(nullptr, _cachedPoint);
  x = rt::toInt32(_cachedPoint->x);
  y = rt::toInt32(_cachedPoint->y);
}

std::string GxPointer::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("x", x), LabelValuePair::weak("y", y)});
}

GX_DEFINE_CLASS(GxPointer, "gx.input.GxPointer") {
  c.field("x", &GxPointer::x)
      .field("y", &GxPointer::y)
      .field("screenX", &GxPointer::screenX)
      .field("screenY", &GxPointer::screenY)
      .field("_globalScreenX", &GxPointer::_globalScreenX)
      .field("_globalScreenY", &GxPointer::_globalScreenY)
      .staticField("_cachedPoint", &GxPointer::_cachedPoint)
      .method("getScreenPosition", &GxPointer::getScreenPosition)
      .method("getWorldPosition", &GxPointer::getWorldPosition)
      .method("getPositionInCameraView", &GxPointer::getPositionInCameraView)
      .method("getPosition", &GxPointer::getPosition)
      .method("overlaps", &GxPointer::overlaps)
      .method("setGlobalScreenPositionUnsafe", &GxPointer::setGlobalScreenPositionUnsafe)
      .method("updatePositions", &GxPointer::updatePositions)
      .method("toString", &GxPointer::toString)
      .constructor<>();
}

}  // namespace gx
