#pragma once
// The cameras front end (GxG.cameras): the cameras in drawing order, the
// default draw targets, the signals of added, removed and resized cameras,
// the background colour of all cameras and the per-frame passes.
#include <vector>

#include "engine/math/GxColor.h"
#include "engine/render/GxCamera.h"
#include "engine/util/GxSignal.h"
#include "platform/geom/Rectangle.h"

namespace gx {

class CameraFrontEnd : public rt::Object {
  GX_CLASS(CameraFrontEnd, rt::Object)

  std::vector<rt::Ref<GxCamera>> list;  // in drawing order
  // The default draw targets: this very array is GxCamera._defaultCameras
  // until a screen installs another list there.
  rt::Ref<rt::Array> defaults;
  // Each carries the camera: added by add, removed by remove (after it was
  // destroyed), resized by a camera whose size or scale changed.
  rt::Ref<GxSignal1> cameraAdded;
  rt::Ref<GxSignal1> cameraRemoved;
  rt::Ref<GxSignal1> cameraResized;
  bool useBufferLocking = false;  // lock camera buffers while drawing with blitting
  rt::Ref<platform::Rectangle> _cameraRect;

  // Installs `defaults` as the default camera list.
  void construct();

  // The main camera's colour, opaque black without one.
  GxColor get_bgColor() const;
  // Every listed camera gets the colour.
  GxColor set_bgColor(GxColor color);

  // The game loop's calls, virtual so tests can watch the loop. lock,
  // render and unlock walk the cameras that exist and are visible: lock
  // empties each draw stack and canvas and fills the background, render
  // draws the batches, unlock the flash and fade.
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
