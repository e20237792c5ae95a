#pragma once
// What the pointer reads of a camera, in one place: position, view size,
// zoom, initial zoom, view offset and scroll; and the objects' overlap test.
// Without a camera (none made yet) the pointer works in plain game pixels.
#include "engine/math/GxPoint.h"

namespace gx {

class GxBasic;
class GxCamera;

struct PointerCamera {
  double x = 0, y = 0;
  double width = 0, height = 0;
  double zoom = 1, initialZoom = 1;
  double viewOffsetX = 0, viewOffsetY = 0;
  double scrollX = 0, scrollY = 0;

  static PointerCamera of(const GxCamera* camera);
  // The object's screen-space point test on the camera (none: the main
  // one); false for what is not a positioned object.
  static bool overlapsPoint(GxBasic& object, const rt::Ref<GxPoint>& point, const rt::Ref<GxCamera>& camera);
};

}  // namespace gx
