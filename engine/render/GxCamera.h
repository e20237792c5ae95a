#pragma once
// A view that the objects draw into. For now only what the engine core
// needs: the shared default camera list, the background colour and the fill
// with a colour. The camera issue fills the rest.
#include "engine/core/GxBasic.h"
#include "engine/math/GxColor.h"

namespace gx {

class GxCamera : public GxBasic {
  GX_CLASS(GxCamera, GxBasic)

  // The cameras of every object without a list of its own. One shared list
  // object: groups swap it while their members draw. Created by bootRender.
  static rt::Ref<rt::Array> _defaultCameras;
  // The zoom of new cameras; the facade's init sets the game's zoom.
  static double defaultZoom;

  // Background colour (ARGB), taken from the cameras front end when made.
  GxColor bgColor = 0;

  void construct();

  // Fills the view with a colour (the sub-states' background in blit mode).
  virtual void fill(GxColor color, bool blendAlpha = true, double fxAlpha = 1.0, rt::Value graphics = {});
};

}  // namespace gx
