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
 public:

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

  // Puts the camera's display sprite just below the game's input container
  // (above every camera added before), lists it, makes it a default draw
  // target when asked, numbers it and announces it.
  rt::Ref<GxCamera> add(rt::Ref<GxCamera> NewCamera, bool DefaultDrawTarget = true);
  // Takes a listed camera out of the game's display tree, the list and the
  // default targets, renumbers the rest, destroys it when asked and then
  // announces it. A null or unlisted camera is ignored.
  void remove(rt::Ref<GxCamera> Camera, bool Destroy = true);
  // Adds a listed camera to the default draw targets, or takes it out.
  void setDefaultDrawTarget(const rt::Ref<GxCamera>& camera, bool value);

  // The main camera's colour, opaque black without one.
  GxColor get_bgColor() const;
  // Every listed camera gets the colour.
  GxColor set_bgColor(GxColor color);

  // The camera effects on every listed camera, in list order; a callback
  // runs once per camera.
  void flash(GxColor Color = GxColor::WHITE, double Duration = 1, rt::Ref<rt::Function> OnComplete = nullptr,
             bool Force = false);
  void fade(GxColor Color = GxColor::BLACK, double Duration = 1, bool FadeIn = false,
            rt::Ref<rt::Function> OnComplete = nullptr, bool Force = false);
  void shake(double Intensity = 0.05, double Duration = 0.5, rt::Ref<rt::Function> OnComplete = nullptr,
             bool Force = true, GxAxes Axes = GxAxes::XY);

  // The game loop's calls, virtual so tests can watch the loop. lock,
  // render and unlock walk the cameras that exist and are visible: lock
  // empties each draw stack and canvas and fills the background, render
  // draws the batches, unlock the flash and fade.
  // Removes and destroys every camera, then the given one (else a new
  // game-size camera) becomes the only one: GxG.camera, ID 0, a default
  // draw target, and the default list is this front end's again.
  virtual void reset(rt::Ref<GxCamera> newCamera = nullptr);
  // Every listed camera follows a new window size.
  virtual void resize();
  // Every listed camera that exists and is active.
  virtual void update(double elapsed);
  virtual void lock();
  virtual void render();
  virtual void unlock();
};

}  // namespace gx
