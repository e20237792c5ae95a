#pragma once
// The position of a pointing input (the mouse, a touch): one global screen
// position in game pixels, and from it the integer screen and world
// positions on the main camera, truncated toward zero. Positions on other
// cameras and the overlap test are worked out on request.
#include "engine/core/GxBasic.h"
#include "engine/math/GxPoint.h"
#include "engine/render/GxCamera.h"

namespace gx {


class GxPointer : public rt::Object {
  GX_CLASS(GxPointer, rt::Object)
 public:

  int32_t x = 0;  // world position on the main camera
  int32_t y = 0;
  int32_t screenX = 0;  // screen position on the main camera
  int32_t screenY = 0;
  int32_t _globalScreenX = 0;  // the input of every computation
  int32_t _globalScreenY = 0;

  // The scratch point of the computations below (all pointers share it).
  static rt::Ref<GxPoint> _cachedPoint;
  static void initStatics();

  void construct() { rt::Object::construct(); }

  // With no camera the main one (GxG.camera); with no point a new pooled
  // one, which the caller gives back. The given point is filled and returned.
  rt::Ref<GxPoint> getScreenPosition(const rt::Ref<GxCamera>& camera = nullptr,
                                     const rt::Ref<GxPoint>& point = nullptr);
  rt::Ref<GxPoint> getWorldPosition(const rt::Ref<GxCamera>& camera = nullptr,
                                    const rt::Ref<GxPoint>& point = nullptr);
  rt::Ref<GxPoint> getPositionInCameraView(const rt::Ref<GxCamera>& camera = nullptr,
                                           const rt::Ref<GxPoint>& point = nullptr);
  // The last computed integer world position; nothing is recomputed.
  rt::Ref<GxPoint> getPosition(const rt::Ref<GxPoint>& point = nullptr);
  // On the object, or on any existing member of a group (every member is
  // visited). Anything else answers false.
  bool overlaps(const rt::Ref<GxBasic>& objectOrGroup, const rt::Ref<GxCamera>& camera = nullptr);
  // newX, newY in the game object's local pixels.
  void setGlobalScreenPositionUnsafe(double newX, double newY);
  void updatePositions();
  std::string toString() const override;
};

}  // namespace gx
