#include "engine/input/PointerCamera.h"

#include "engine/render/GxCamera.h"
#include "engine/render/GxObject.h"

namespace gx {

// The cameras and objects issues give these their real fields; until then a
// camera is the plain game screen and nothing overlaps.
PointerCamera PointerCamera::of(const GxCamera* camera) {
  (void)camera;
  return PointerCamera();
}

bool PointerCamera::overlapsPoint(GxBasic& object, const rt::Ref<GxPoint>& point, const rt::Ref<GxCamera>& camera) {
  (void)object, (void)point, (void)camera;
  return false;
}

}  // namespace gx
