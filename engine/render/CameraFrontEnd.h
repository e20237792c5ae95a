#pragma once
// The cameras front end (GxG.cameras). For now only what the engine core
// needs: the camera list and the background colour of all cameras. The
// camera issue fills the rest.
#include <vector>

#include "engine/math/GxColor.h"
#include "engine/render/GxCamera.h"

namespace gx {

class CameraFrontEnd : public rt::Object {
  GX_CLASS(CameraFrontEnd, rt::Object)

  std::vector<rt::Ref<GxCamera>> list;  // in drawing order
  bool useBufferLocking = false;        // lock camera buffers while drawing with blitting

  void construct() { rt::Object::construct(); }

  // The main camera's colour, opaque black without one.
  GxColor get_bgColor() const;
  // Every listed camera gets the colour.
  GxColor set_bgColor(GxColor color);

  // The game loop's calls, virtual so tests can watch the loop. Until the
  // cameras draw, lock, render and unlock only walk the drawable cameras.
  // Destroys every camera, then the given one (else a new camera) becomes
  // the only one: GxG.camera, ID 0, and the default draw target.
  virtual void reset(rt::Ref<GxCamera> newCamera = nullptr);
  virtual void resize();
  // Every listed camera that exists and is active.
  virtual void update(double elapsed);
  virtual void lock();
  virtual void render();
  virtual void unlock();
};

}  // namespace gx
