/*
 * Copies the camera values the pointer needs into a plain struct, and forwards point tests to
 * objects that have a position.
 */
#include "engine/input/PointerCamera.h"

#include "engine/render/GxCamera.h"
#include "engine/render/GxObject.h"

namespace gx {

PointerCamera PointerCamera::of(const GxCamera* camera) {
  PointerCamera c;
  if (!camera) return c;
  c.x = camera->x, c.y = camera->y;
  c.width = camera->width, c.height = camera->height;
  c.zoom = camera->zoom, c.initialZoom = camera->initialZoom;
  c.viewOffsetX = camera->viewOffsetX, c.viewOffsetY = camera->viewOffsetY;
  // A camera without a scroll point keeps the default scroll of 0.
  if (camera->scroll) c.scrollX = camera->scroll->x, c.scrollY = camera->scroll->y;
  return c;
}

bool PointerCamera::overlapsPoint(GxBasic& object, const rt::Ref<GxPoint>& point, const rt::Ref<GxCamera>& camera) {
  // The cast yields null for a GxBasic that is no GxObject, which becomes false.
  auto* positioned = dynamic_cast<GxObject*>(&object);
  return positioned && positioned->overlapsPoint(point, true, camera);
}

}  // namespace gx
